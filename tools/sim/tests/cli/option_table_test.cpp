// SPDX-License-Identifier: MIT
// The lists a builder reads the options by: the cables of --feedline and the
// grounds of --ground, one list each (model/feed_line's named_cables,
// model/ground's named_grounds), in the help and in the manual page alike.
#include "cli/option_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "model/feed_line.h"
#include "model/ground.h"
#include "support/read_file.h"

namespace varnolt::sim {
namespace {

// The words the manual page's entry for option sets in bold (.B or .BR),
// its troff escapes undone, before the line where the entry's own value
// (.IR) starts.
std::vector<std::string> bold_words_of(const std::string& option) {
  std::istringstream page(varnolt_test::read_file(VARNOLT_SIM_MANUAL));
  std::vector<std::string> words;
  bool in_entry = false;
  for (std::string line; std::getline(page, line);) {
    // The escapes undone by copying: GCC 12 warns falsely (-Wrestrict) on
    // replace.
    std::string plain;
    for (std::size_t k = 0; k < line.size(); ++k) {
      if (line[k] == '\\' && k + 1 < line.size() && line[k + 1] == '-') {
        continue;
      }
      plain += line[k];
    }
    line = plain;
    if (line.starts_with(".BI " + option + " ")) {
      in_entry = true;
      continue;
    }
    if (!in_entry) {
      continue;
    }
    if (line.starts_with(".TP") || line.starts_with(".IR")) {
      break;
    }
    if (line.starts_with(".B ") || line.starts_with(".BR ")) {
      std::string word = line.substr(line.find(' ') + 1);
      if (word.starts_with('"')) {
        word = word.substr(1, word.find('"', 1) - 1);
      } else {
        word = word.substr(0, word.find(' '));
      }
      words.push_back(word);
    }
  }
  return words;
}

TEST(OptionTable, TheManualPageNamesTheGroundsOfTheList) {
  std::vector<std::string> names;
  for (const Ground& g : named_grounds()) {
    names.push_back(g.name);
  }
  EXPECT_EQ(bold_words_of("--ground"), names);
}

TEST(OptionTable, TheManualPageNamesTheCablesOfTheList) {
  const std::vector<std::string> bold = bold_words_of("--feedline");
  for (const Cable& c : named_cables()) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(std::find(bold.begin(), bold.end(), c.name), bold.end()) << "the page names it";
  }
  for (const std::string& word : bold) {
    SCOPED_TRACE(word);
    EXPECT_TRUE(cable_named(word)) << "every name on the page is a cable the option takes";
  }
}

TEST(OptionTable, TheHelpNamesTheListsOfTheModel) {
  for (const OptionRow& row : option_table()) {
    if (row.name == "--ground") {
      for (const Ground& g : named_grounds()) {
        EXPECT_NE(row.help.find(g.name), std::string_view::npos) << g.name;
      }
    }
    if (row.name == "--feedline") {
      for (const Cable& c : named_cables()) {
        EXPECT_NE(row.help.find(c.name), std::string_view::npos) << c.name;
      }
    }
  }
}

}  // namespace
}  // namespace varnolt::sim
