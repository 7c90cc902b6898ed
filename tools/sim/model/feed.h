// SPDX-License-Identifier: MIT
// The feed of the wire model, one owner of it: the wire across the gap S
// from the cone's hub to the disc's, how it is cut into segments, and where
// its voltage source sits, in how many pieces. The wire model builds it, the
// deck writes its EX cards from it, the engine's output is read by it, and
// every model derived from another (each band's, the twice-density one, the
// tolerance's builds) carries its own.
//
// Lengths are in inches.
#pragma once

#include <cstddef>
#include <vector>

#include "model/segment_grading.h"

namespace varnolt::sim {

// The feed's segments, from the cone's hub (z = 0) up to the disc's (z =
// S): for the m = 0, 1, 2, ... whose scale f = S / (d_h (2 (q^m - 1) /
// (q - 1) + 3 q^m)) is nearest 1 (least |ln f|), with d_h two wire radii
// and q = segment_growth, m segments growing by q from f d_h, three equal
// ones of f d_h q^m, and m shrinking by 1 / q back to f d_h: 2m + 3
// segments, symmetric about S / 2, filling S exactly. m is 0, three equal
// segments of S / 3, up to S = 8.4 radii.
// Why this cut: the segments that meet at a junction are of like length,
// and those at the hubs a few wire radii long, as NEC2's thin-wire kernel
// needs them; a one-segment feed S long, as cut before, is -0.5 dB and
// moves by 20 to 31 % when it is cut in three (model/segment_grading).
struct FeedSegments {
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
FeedSegments feed_segments(double s, double radius);

// Where a model's source is: pieces consecutive segments of its wire
// `wire` (an index into the model's wires), from its segment `segment`
// (numbered from 1 within the wire), each with 1 / pieces volts. The pieces
// are one gap cut into parts, in series: the feed's impedance is the sum of
// theirs. hub_segment is the feed's segment at each hub, where every
// radial starts (FeedSegments' end_segment).
struct Feed {
  std::size_t wire = 0;
  int segment = 1;
  int pieces = 1;
  double hub_segment = 0.0;
};

}  // namespace varnolt::sim
