// SPDX-License-Identifier: MIT
// How the wire model cuts its wires into segments: every radial graded out
// from its hub, starting at the feed's end segment (model/feed's the feed's
// own). The segments that meet at a junction
// are then of like length, and those at the hubs a few wire radii long, as
// NEC2's thin-wire kernel needs them.
//
// Why this cut: measured with nec2c (tools/sim/bench/study/RESULTS.md), it
// passes the average gain test (within +-0.2 dB at both ends of every band
// of the default sweep) and converges (the VSWR within 2 % at twice the
// segment density) for 4/8 to 24/12 radials, VHF and HF, symmetric model
// and full alike, wherever S is at least 9 wire radii
// (model/wire_model's passing_gap_in_radii). A one-segment feed S long, as
// cut before, is -0.5 dB and moves by 20 to 31 % when it is cut in three.
//
// Lengths are in inches.
#pragma once

#include <cstddef>
#include <vector>

namespace varnolt::sim {

// The segments at the hubs are this many wire radii long, before they are
// scaled to fill the feed.
inline constexpr double hub_segment_in_radii = 2.0;
// From a hub out, each segment is this many times the one before (up to the
// longest a wire may have).
inline constexpr double segment_growth = 1.3;
// The longest a radial's segment grows to: a wavelength at the top
// frequency of its deck over this many (NEC2's own limit is a tenth).
// A fifteenth rather than the twentieth before, measured against it in one
// run (tools/sim/bench/segment_density.py, bench/study/logs/
// segment_density.txt) on the default sweeps of the 100 and 146 MHz
// designs with 4/8 and 16/16 radials: every band's average gain +0.06 to
// +0.13 dB (good), within 0.013 dB of the twentieth's; the change at twice
// the density 1.9 to 2.2 %, as before; the VSWR within 0.42 % of the
// twentieth's at every frequency, a fifth of what twice the density moves
// it. The HF designs (14 MHz 8/8 in 1/4-inch tube, 7 MHz 8/8 in 2 mm wire),
// in free space and 10 ft over average ground: the impedance within 0.78 %,
// every gain within 0.1 dB (the peak within 0.02 dB). nec2c's CPU time for
// the sweep: 0.69 to 0.72 times the twentieth's at VHF, 0.76 to 0.81 at HF.
inline constexpr double radial_segments_per_wavelength = 15.0;

// Consecutive segments of one straight piece of wire, as one GW card (with
// a GC card when graded) gives them: count segments, the first first long,
// each next one ratio times the one before.
struct SegmentRun {
  // A whole number, at least 1; a double so that a count beyond an int's
  // range can be refused before it is converted.
  double count = 1.0;
  double first = 0.0;
  double ratio = 1.0;
  double length() const;  // the run's whole length
  double last() const;    // its last segment's length
};

// A radial's segments from its hub out: the first `first` long (at most
// longest), each next q times the one before while that is at most longest,
// the rest longest; as many segments as make the common scale factor that
// fills length exactly nearest 1, and every segment scaled by it. At most two
// runs: the graded one (ratio q; ratio 1 when it is one segment) and the
// equal one; one equal run when the first is already longest. next is the
// segment that would follow the last: its length times q, at most longest,
// where a wire that goes on from this one's end starts (a cone spoke's
// slant wire).
struct RadialSegments {
  std::vector<SegmentRun> runs;
  double next = 0.0;
};
// Requires length, first and longest > 0, all finite.
RadialSegments radial_segments(double length, double first, double longest);

}  // namespace varnolt::sim
