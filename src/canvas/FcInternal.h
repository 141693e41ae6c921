// Margins and small helpers shared by the canvas model's sources.
#pragma once

#include "canvas/FcGeometry.h"

#include <algorithm>
#include <cstdint>

namespace fcdetail {

// Selection marks reach 2 pixels beyond the bounds; the near band one more.
constexpr int kObjectDamageMargin = 3;
constexpr int kConnectionDamageMargin = 2;

inline std::uint16_t toSize16(int v) {
    return static_cast<std::uint16_t>(std::clamp(v, 0, 65535));
}

inline int wrapLink(int index) {
    return ((index % 16) + 16) % 16;
}

template <typename List, typename T> void eraseValue(List& list, const T& value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

[[gnu::always_inline]] inline void growBy(TFcRect& e, const TFcRect& r) {
    e.left = std::min(e.left, r.left);
    e.top = std::min(e.top, r.top);
    e.right = std::max(e.right, r.right);
    e.bottom = std::max(e.bottom, r.bottom);
}

// True when r reaches the edge of box (or beyond): taking it away may shrink the box.
inline bool onEdge(const TFcRect& r, const TFcRect& box) {
    return r.left <= box.left || r.top <= box.top || r.right >= box.right || r.bottom >= box.bottom;
}

} // namespace fcdetail
