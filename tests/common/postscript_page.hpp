// The first page of a PostScript file as Ghostscript renders it, for the
// tests that look at what a PostScript save drew.
#pragma once

#include <filesystem>

#include "tests/common/child_display.hpp"

namespace gralvo::testing {

// Renders the first page of `ps` at 40 dots per inch beside it (NAME.ppm);
// an empty picture when Ghostscript cannot render it.
inline Picture render_first_page(const std::filesystem::path& ps) {
  const std::filesystem::path ppm = ps.string() + ".ppm";
  if (shell("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r40 -dFirstPage=1 -dLastPage=1 -sOutputFile='" +
            ppm.string() + "' '" + ps.string() + "' >/dev/null 2>&1") != 0) {
    return Picture{};
  }
  return Picture::read_ppm(ppm);
}

}  // namespace gralvo::testing
