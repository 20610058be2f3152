// The parsed form of a layout: a tree of groups and edit descriptors. Repeat
// counts stay counts; nothing is ever expanded into a list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/layout.hpp"

namespace gralvo {

struct Layout::Node {
  enum class Type {
    group,     // (…) with a repeat count; the whole layout is the root group
    text,      // 'text'
    skip,      // nX
    tab,       // Tn: to column n
    tab_left,  // TLn
    tab_right, // TRn
    slash,     // /: end of record
    dollar,    // $: no end of record after the statement
    colon,     // :: stop here when no items are left
    integer,   // Iw[.m]
    fixed,     // Fw.d
    exp_d,     // Dw.d
    exp_e,     // Ew.d[Ee]
    alpha,     // A or Aw
    logical,   // Lw
  };

  Type type = Type::group;
  std::int64_t repeat = 1;  // how often the node is taken in a row
  int width = 0;            // w, or n of nX / Tn; 0 for A without a width
  int digits = 0;           // d of F, D, E; m of Iw.m
  int exponent = 0;         // e of Ew.dEe (0: not given)
  bool has_digits = false;  // Iw.m given
  std::string text;         // the text of 'text'
  std::vector<Node> children;
  bool has_data = false;    // this node, or one inside it, transfers an item

  // For the root: where the layout starts again when items remain at its
  // final parenthesis (the last group of the outer level, or 0), and whether
  // that part transfers items at all.
  std::size_t reversion = 0;
  bool reversion_has_data = false;

  bool is_data() const {
    return type == Type::integer || type == Type::fixed || type == Type::exp_d || type == Type::exp_e ||
           type == Type::alpha || type == Type::logical;
  }
};

}  // namespace gralvo
