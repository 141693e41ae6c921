// Constants and small drawing helpers shared by the view's sources (input, painting).
#pragma once

#include "canvas/FlowChart.h"

#include <QColor>
#include <QPainter>

namespace fcview {

// One click of a scroll bar arrow.
constexpr int kScrollLine = 16;
// Of a caption longer than twice this, only this much of each end is laid out (captionText).
constexpr std::size_t kCaptionEnd = 512;
// The objects whose details are kept (a few screenfuls at the smallest zoom).
constexpr std::size_t kDetailCacheSize = 4096;
// A mark's dot: its size and its gap to the object's right side.
constexpr int kMarkSize = 10;
constexpr int kMarkGap = 5;
// Width of the frame that marks where dragged blocks would land.
constexpr int kDropTargetPen = 3;
// The strip left of an object that holds its side label, and the gap to the object.
constexpr int kSideLabelWidth = 62;
constexpr int kSideLabelGap = 4;
// Zoomed out, a mark's dot and a selection mark keep at least these sizes in pixels, so that
// what is wrong and what is selected still shows.
constexpr int kMarkMinPixels = 6;
constexpr int kSelectionMarkMinPixels = 3;
// Pixels around a zoomed damaged area repainted with it: rounding, and the marks kept large.
constexpr int kZoomedDamageMargin = kMarkMinPixels / 2 + 1;
// A press moved this far on screen or less (the model's threshold, in pixels) is still a
// click: zoomed out, the model's own threshold in canvas units is a pixel or less.
constexpr int kDragThresholdPixels = 4;
// One notch of a mouse wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;
// The image text under which loadPicture keeps an SVG picture's file.
const QString kSvgSourceKey = QStringLiteral("SvgSource");

// Corner ellipse of a shape, as the model's shape spans use it; zero for square corners.
inline TFcSize cornerOf(TFcShape shape, const TFcRect& b) {
    switch (shape) {
    case ShapeRoundRect:
        return {b.width() / 2, b.height() / 2};
    case ShapeEllipse:
        return {b.width(), b.height()};
    default:
        return {0, 0};
    }
}

inline void fillSpan(QPainter& p, int y, int x0, int x1, const QColor& color) {
    if (x1 > x0)
        p.fillRect(QRect(x0, y, x1 - x0, 1), color);
}

// A viewport rectangle at least one pixel wide and high: zoomed out, a thin line stays.
inline TFcRect atLeastOnePixel(TFcRect r) {
    r.right = std::max(r.right, r.left + 1);
    r.bottom = std::max(r.bottom, r.top + 1);
    return r;
}

// r grown about its middle to at least size x size.
inline TFcRect atLeast(TFcRect r, int size) {
    if (r.width() < size) {
        r.left -= (size - r.width()) / 2;
        r.right = r.left + size;
    }
    if (r.height() < size) {
        r.top -= (size - r.height()) / 2;
        r.bottom = r.top + size;
    }
    return r;
}

// The pixels a pen `width` wide covers when it draws the axis-parallel segment a-b at 100 %,
// as Qt draws it (square caps).
inline TFcRect penStroke(TFcPoint a, TFcPoint b, int width) {
    const int before = width / 2, after = (width - 1) / 2;
    if (a.x == b.x)
        return {a.x - before, std::min(a.y, b.y) - before, a.x - before + width,
                std::max(a.y, b.y) + 1 + after};
    return {std::min(a.x, b.x) - before, a.y - before, std::max(a.x, b.x) + 1 + after,
            a.y - before + width};
}

// The one-pixel frame of r, each pixel once (so an inverting brush inverts each pixel once).
inline void fillFrame(QPainter& p, const TFcRect& r, const QColor& color) {
    if (r.isEmpty())
        return;
    const int w = r.width(), h = r.height();
    p.fillRect(QRect(r.left, r.top, w, 1), color);
    if (h > 1)
        p.fillRect(QRect(r.left, r.bottom - 1, w, 1), color);
    if (h > 2) {
        p.fillRect(QRect(r.left, r.top + 1, 1, h - 2), color);
        if (w > 1)
            p.fillRect(QRect(r.right - 1, r.top + 1, 1, h - 2), color);
    }
}

} // namespace fcview
