// One series (a name, a first year and a run of yearly values, optionally
// with a count per value) written to or read from a unit the caller has
// opened, in one of two line layouts chosen by a two-character mode:
//   "iw"  writes the index layout: "(a6,i4,10(i4,i3))" lines, one decade per
//         line, each slot a value in thousandths (scaled down by powers of ten
//         until the largest stays below the filler 9990) and its count; empty
//         slots hold the filler 9990 with count 0;
//   "mw"  writes the decade layout in thousandths, "(a8,i4,10i6)", closed by
//         the end marker -9999;
//   "ir", "mr" read those layouts back.
// A read mode that meets a line with '#' in column 80 before any value hands
// over to `datar`, the reader of a block that carries its own layout.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "records/records.hpp"

namespace gralvo {

// The modes of trrw: the layout letter ('i' index, 'm' decade) and the
// direction ('w' write, 'r' read).
inline constexpr std::string_view kWriteIndexLayout = "iw";
inline constexpr std::string_view kWriteDecadeLayout = "mw";
inline constexpr std::string_view kReadIndexLayout = "ir";
inline constexpr std::string_view kReadDecadeLayout = "mr";

// Arguments in their fixed order:
//  capacity    number of elements of `values` and `counts`; the write modes do
//              not look at it, the read modes store no more values than this
//  name        written on every line; read modes: set from the first line
//  year        first year (read modes: out)
//  n           number of values; read modes: values stored, -999 at the end
//              of the file
//  values      values 1..n at values[0..n-1]
//  counts      "iw": the count of each value, used when counts[0] > 0 (else
//              every count written is 1); "ir": out, the count of each value
//              unless `name` is "******" on entry; may be null otherwise
//  counter     read modes: raised by one at each call (from 0 when negative),
//              -999 at the end of the file; write modes leave it alone
//  unit        the file unit
//  print_unit  read modes: unit that echoes text lines (none when <= 0)
//  mode        one of the four modes above; any other mode does nothing
void trrw(Records& io, int capacity, std::string& name, int& year, int& n, float* values, int* counts,
          int& counter, int unit, int print_unit, std::string_view mode);

// Reads a block that describes itself: an optional title line, then a header
// line with n in columns 3-10, the first year in columns 13-20 and a layout
// such as "(10f8.3)" in columns 23-30, then the n values in that layout. The
// layout is interpreted by the record service; a header whose layout it
// cannot use is passed over like a header without parentheses. At most
// values.size() values are stored (n is lowered to that). The title keeps its
// length; its first 80 characters at most receive the title line.
void datar(Records& io, std::string& title, int& n, std::span<float> values, int& year, int unit);

}  // namespace gralvo
