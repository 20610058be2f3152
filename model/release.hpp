// The three programs built from this code base. The places where the earlier
// release behaves differently ask this one value; no routine is copied.
#pragma once

namespace gralvo {

enum class Release { gralvo25w, gralvo25c, gralvo24 };

inline bool is_gralvo24(Release r) { return r == Release::gralvo24; }

}  // namespace gralvo
