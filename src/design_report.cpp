#include "design_report.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace varnolt {
namespace {

// Appends the decimal digits of n to the end of text.
template <std::size_t Capacity>
void append_digits(FixedText<Capacity>& text, std::uint64_t n) {
  std::array<char, 20> reversed{};
  std::size_t count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (count != 0) {
    text.chars[text.length++] = reversed[--count];
  }
}

template <std::size_t Capacity>
void append(FixedText<Capacity>& text, std::string_view s) {
  const std::size_t n = std::min(s.size(), Capacity - text.length);
  std::memcpy(text.chars.data() + text.length, s.data(), n);
  text.length += n;
}

// Appends the decimal digits of mantissa * 2^exponent, for an exponent so large
// that the value leaves 64 bits: a schoolbook product in base 10^9, at most
// 35 limbs for the largest double.
void append_large_integer(Figure& text, std::uint64_t mantissa, int exponent) {
  constexpr std::uint32_t limb_base = 1'000'000'000;
  std::array<std::uint32_t, 36> limbs{};  // least significant first
  std::size_t used = 0;
  for (std::uint64_t m = mantissa; m != 0; m /= limb_base) {
    limbs[used++] = static_cast<std::uint32_t>(m % limb_base);
  }
  while (exponent > 0) {
    const int step = std::min(exponent, 32);
    exponent -= step;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < used; ++i) {
      const std::uint64_t t = (std::uint64_t{limbs[i]} << step) + carry;
      limbs[i] = static_cast<std::uint32_t>(t % limb_base);
      carry = t / limb_base;
    }
    while (carry != 0) {
      limbs[used++] = static_cast<std::uint32_t>(carry % limb_base);
      carry /= limb_base;
    }
  }
  append_digits(text, limbs[used - 1]);
  for (std::size_t i = used - 1; i-- != 0;) {
    std::uint32_t limb = limbs[i];
    for (std::size_t place = text.length + 9; place != text.length;) {
      text.chars[--place] = static_cast<char>('0' + limb % 10);
      limb /= 10;
    }
    text.length += 9;
  }
}

}  // namespace

Figure format_figure(double value) {
  Figure figure;
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const auto biased_exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);

  if (biased_exponent == 0x7FF) {
    append(figure, negative ? "-" : "");
    append(figure, fraction == 0 ? "inf" : "nan");
    return figure;
  }
  if (biased_exponent == 0 && fraction == 0) {
    append(figure, "0.000");
    return figure;
  }
  if (negative) {
    append(figure, "-");
  }

  // |value| = mantissa * 2^exponent exactly.
  const std::uint64_t mantissa =
      biased_exponent == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int exponent = (biased_exponent == 0 ? 1 : biased_exponent) - 1075;

  // Thousandths of |value|, rounded half away from zero. mantissa * 1000 is
  // below 2^63, so the product is exact and a right shift by -exponent leaves
  // the quotient and, below it, the remainder to compare with one half.
  std::uint64_t thousandths = 0;
  if (exponent <= 0) {
    const std::uint64_t scaled = mantissa * 1000;
    const int shift = -exponent;
    if (shift == 0) {
      thousandths = scaled;
    } else if (shift < 64) {
      const std::uint64_t remainder = scaled & ((std::uint64_t{1} << shift) - 1);
      const std::uint64_t half = std::uint64_t{1} << (shift - 1);
      thousandths = (scaled >> shift) + (remainder >= half ? 1 : 0);
    }  // else |value| * 1000 < 2^63 * 2^-64: below one half, rounds to 0
  } else {
    // An integer: no decimals to round.
    if (exponent <= 10) {
      append_digits(figure, mantissa << exponent);  // below 2^63
    } else {
      append_large_integer(figure, mantissa, exponent);
    }
    append(figure, ".000");
    return figure;
  }

  append_digits(figure, thousandths / 1000);
  const auto decimals = static_cast<unsigned>(thousandths % 1000);
  const std::array<char, 4> tail{'.', static_cast<char>('0' + decimals / 100),
                                 static_cast<char>('0' + decimals / 10 % 10),
                                 static_cast<char>('0' + decimals % 10)};
  append(figure, std::string_view(tail.data(), tail.size()));
  return figure;
}

ResultLine format_result_line(std::string_view label, double value, std::string_view unit) {
  ResultLine line;
  append(line, label.substr(0, label_width));
  std::memset(line.chars.data() + line.length, ' ', label_width - line.length);
  line.length = label_width;
  append(line, ":  ");
  append(line, format_figure(value).view());
  append(line, unit.substr(0, unit_capacity));
  append(line, "\n");
  return line;
}

namespace {

constexpr std::string_view inches = " inches";
constexpr std::string_view mhz = " MHz";
constexpr std::string_view no_unit = " ";

void write_text(std::FILE* out, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), out);
}

void write_line(std::FILE* out, std::string_view label, double value, std::string_view unit) {
  write_text(out, format_result_line(label, value, unit).view());
}

constexpr std::string_view calculated_cmin_advice =
    "  This calculated Cmin is about the largest value\n"
    "  that will fit the requirement:  Ls / Cmin > 22.\n"
    "  If a smaller apex for the cone radials can be\n"
    "  constructed, re-execute with a specified value.\n"
    "  Cmin is inversely proportional to bandwidth...\n"
    "  smaller Cmin means greater bandwidth.  This is a\n"
    "  critical dimension!  Pay attention to workability\n"
    "  of S (Disc-to-Cone Space) as you change Cmin.\n";

constexpr std::string_view specified_cmin_advice =
    "  This is not a calculated Cmin...  it's your spec.\n";

constexpr std::string_view ratio_warning =
    "  *******  The Ratio of Ls to Cmin is too small!\n"
    "  WARNING: Re-execute with a smaller Cmin to fit\n"
    "  *******  the desired  Ls to Cmin Ratio > 22. \n";

}  // namespace

void print_design_report(const DesignResult& result, std::FILE* out) {
  write_text(out, "\n");
  write_line(out, "Lv (Vertical Height of Cone = 1/4 wavelength at Fmin)", result.lv, inches);
  write_line(out, "Ls (Slant Height of Cone = 1/4 wavelength at Fcutoff)", result.ls, inches);
  write_line(out, "Cmax (Max Diameter of Cone = Ls)", result.cmax, inches);
  write_line(out, "D (Diameter of Disc =  0.7 * Cmax)", result.d, inches);
  if (result.cmin_source == CminSource::calculated) {
    write_line(out, "Cmin (Min Diameter of Cone = Ls / 22.1)", result.cmin, inches);
    write_text(out, calculated_cmin_advice);
  } else {
    write_line(out, "Cmin (Min Diameter of Cone = Your Specification)", result.cmin, inches);
    write_text(out, specified_cmin_advice);
    write_line(out, "Ratio Ls to Cmin = Ls / Cmin", result.ratio, no_unit);
    if (result.ratio_too_small) {
      write_text(out, ratio_warning);
    }
  }
  write_line(out, "S (Disc-To-Cone Space = 0.3 * Cmin)", result.s, inches);
  write_line(out, "Circumference Cmin  (Apex of Cone)", result.circ_cmin, inches);
  write_line(out, "Circumference Cmax  (Base of Cone)", result.circ_cmax, inches);
  write_line(out, "Circumference D     (Disc)", result.circ_d, inches);
  write_line(out, "Center-to-Center Gap Between Cone Radials at Cmin", result.gap_cone_at_cmin,
             inches);
  write_line(out, "Center-to-Center Gap Between Cone Radials at Tips", result.gap_cone_at_tips,
             inches);
  write_line(out, "Center-to-Center Gap Between Disc Radials at Tips", result.gap_disc_at_tips,
             inches);
  write_line(out, "Fc (Frequency Cutoff = 0.888158 * Fmin)", result.fc, mhz);
  write_line(out, "Four Times Fmin (Highest freq. with low rad. angle)", result.four_fmin, mhz);
  write_line(out, "Ten Times Fmin (Highest freq. within 10:1 bandwidth)", result.ten_fmin, mhz);
}

}  // namespace varnolt
