// A layout: the run-time format of edit descriptors that drives every record
// written or read, such as "(/13x,'Enter option [1-5] : ',$)".
//
// Layout texts are written exactly as the program's messages quote them. The
// not-equal, less-or-equal and greater-or-equal signs inside message texts
// are the single bytes 0xAD, 0xB2 and 0xB3 ("\xAD" etc.; close the string
// literal after a hex escape: "value \xAD" " limit: "). A literal layout is
// parsed once, at its first use:
//     static const Layout kPrompt("(/13x,'Enter option [1-5] : ',$)");
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace gralvo {

// A parsed layout. Immutable once built. Constructing one from a text that
// cannot be interpreted throws the run-time error report (RunEnd, status -1).
class Layout {
 public:
  explicit Layout(std::string_view text);
  ~Layout();
  Layout(Layout&&) noexcept;
  Layout& operator=(Layout&&) noexcept;
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  const std::string& text() const { return text_; }

  struct Node;  // parsed form, private to the engine

 private:
  friend class FormatEngine;
  std::string text_;
  std::unique_ptr<Node> root_;
};

}  // namespace gralvo
