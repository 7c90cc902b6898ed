// SPDX-License-Identifier: MIT
// A folder of a test's own under /tmp, removed with everything in it when
// the test is done.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

namespace varnolt::sim {

struct Folder {
  std::string path;  // empty when the folder could not be made
  Folder() {
    char pattern[] = "/tmp/varnolt-sim-test-XXXXXX";
    path = mkdtemp(pattern) != nullptr ? pattern : "";
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder() {
    if (!path.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  }
  std::size_t entries() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(path), {}));
  }
};

}  // namespace varnolt::sim
