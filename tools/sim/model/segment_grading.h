// SPDX-License-Identifier: MIT
// How the wire model cuts its wires into segments: the feed in three equal
// middle segments, the source on the centre one, with segments growing
// towards them from both hubs; every radial graded out from its hub,
// starting at the feed's end segment. The segments that meet at a junction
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

// The feed's segments, from the cone's hub (z = 0) up to the disc's (z =
// S): for the m = 0, 1, 2, ... whose scale f = S / (d_h (2 (q^m - 1) /
// (q - 1) + 3 q^m)) is nearest 1 (least |ln f|), with d_h two wire radii
// and q = segment_growth, m segments growing by q from f d_h, three equal
// ones of f d_h q^m, and m shrinking by 1 / q back to f d_h: 2m + 3
// segments, symmetric about S / 2, filling S exactly. m is 0, three equal
// segments of S / 3, up to S = 8.4 radii.
struct FeedCut {
  // From the cone's hub up: the growing run (when m > 0), the three equal
  // middle segments, the shrinking run (when m > 0); a run of one segment
  // has ratio 1.
  std::vector<SegmentRun> runs;
  std::size_t source_run = 0;  // the run of the three middle segments
  int source_segment = 2;      // the centre one, numbered from 1 within its run
  double end_segment = 0.0;    // f d_h (S / 3 when m = 0): the feed's segment at each hub
  double middle_segment = 0.0;
};
// Requires s > 0 and radius > 0, both finite.
FeedCut feed_cut(double s, double radius);

// A radial's segments from its hub out: the first `first` long (at most
// longest), each next q times the one before while that is at most longest,
// the rest longest; as many segments as make the common scale factor that
// fills length exactly nearest 1, and every segment scaled by it. At most two
// runs: the graded one (ratio q; ratio 1 when it is one segment) and the
// equal one; one equal run when the first is already longest. next is the
// segment that would follow the last: its length times q, at most longest,
// where a wire that goes on from this one's end starts (a cone spoke's
// slant wire).
struct RadialCut {
  std::vector<SegmentRun> runs;
  double next = 0.0;
};
// Requires length, first and longest > 0, all finite.
RadialCut radial_cut(double length, double first, double longest);

}  // namespace varnolt::sim
