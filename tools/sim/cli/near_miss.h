// SPDX-License-Identifier: MIT
// The option a builder most likely meant by one the program does not know.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace varnolt::sim {

// A known option as near_miss weighs it: its name ("--fmin") and whether it
// takes a value.
struct KnownOption {
  std::string_view name;
  bool takes_value = false;
};

// What to suggest for arg, an argument that is no option of known (its
// "=value", if any, already taken off): the option itself when arg is one
// in another case ("--FMIN"), with one dash ("-fmin"), with a dash that a
// word processor made ("\u2014fmin") or with none ("fmin"); the option and
// its value when a number is stuck to it ("--fmin100" -> "--fmin 100"); else
// the nearest known option at an edit distance of 1 (2 for names of five
// letters or more), a transposition counting as one ("--fmni", "--dsic",
// "-fmni"), the first of known when two are as near. Nothing for an argument
// with no dash unless it is an option's name exactly, nor for one that is
// far from every option ("100", "--frobnicate").
std::optional<std::string> near_miss(std::string_view arg, std::span<const KnownOption> known);

}  // namespace varnolt::sim
