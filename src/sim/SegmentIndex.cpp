#include "sim/SegmentIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sim {

namespace {

constexpr double kNone = std::numeric_limits<double>::infinity();
// Pieces in a leaf of the tree.
constexpr std::uint32_t kLeafSize = 4;
// A box is passed over only when it lies this much (in millimetres) beyond what counts, so that
// the rounding of a distance never leaves out a piece that a look at every piece would count.
constexpr double kSlack = 1e-6;

// The distance from the point to the nearest point of the box; 0 inside it.
double boxDistance(double x, double y, double x0, double y0, double x1, double y1) {
    const double dx = std::max({x0 - x, 0.0, x - x1});
    const double dy = std::max({y0 - y, 0.0, y - y1});
    return std::sqrt(dx * dx + dy * dy);
}

// The distance from the point to the farthest corner of the box.
double boxReach(double x, double y, double x0, double y0, double x1, double y1) {
    const double dx = std::max(std::abs(x - x0), std::abs(x - x1));
    const double dy = std::max(std::abs(y - y0), std::abs(y - y1));
    return std::sqrt(dx * dx + dy * dy);
}

// The distance from the circle to the segment: 0 where they meet.
double circleDistance(double cx, double cy, double r, const TSegment& s) {
    const double least = DistanceToSegment(cx, cy, s.x1, s.y1, s.x2, s.y2);
    const double most =
        std::max(std::hypot(s.x1 - cx, s.y1 - cy), std::hypot(s.x2 - cx, s.y2 - cy));
    if (r < least)
        return least - r;
    if (r > most)
        return r - most;
    return 0;
}

// The distance between two segments: 0 where they cross, else the least of their ends' distances
// to the other.
double segmentsDistance(double ax, double ay, double bx, double by, const TSegment& s) {
    const auto side = [](double px, double py, double qx, double qy, double rx, double ry) {
        const double cross = (qx - px) * (ry - py) - (qy - py) * (rx - px);
        return (cross > 0) - (cross < 0);
    };
    const int d1 = side(ax, ay, bx, by, s.x1, s.y1), d2 = side(ax, ay, bx, by, s.x2, s.y2);
    const int d3 = side(s.x1, s.y1, s.x2, s.y2, ax, ay), d4 = side(s.x1, s.y1, s.x2, s.y2, bx, by);
    if (d1 * d2 < 0 && d3 * d4 < 0)
        return 0;
    return std::min({DistanceToSegment(ax, ay, s.x1, s.y1, s.x2, s.y2),
                     DistanceToSegment(bx, by, s.x1, s.y1, s.x2, s.y2),
                     DistanceToSegment(s.x1, s.y1, ax, ay, bx, by),
                     DistanceToSegment(s.x2, s.y2, ax, ay, bx, by)});
}

} // namespace

double DistanceToSegment(double px, double py, double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((px - x1) * dx + (py - y1) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double cx = x1 + t * dx - px;
    const double cy = y1 + t * dy - py;
    return std::sqrt(cx * cx + cy * cy);
}

TSegmentIndex::TSegmentIndex(std::vector<TSegment> segments) : m_segments(std::move(segments)) {
    if (m_segments.empty())
        return;
    for (std::size_t i = 0; i < m_segments.size(); ++i)
        m_segments[i].id = static_cast<std::uint32_t>(i);
    for (const TSegment& s : m_segments)
        m_widestPad = std::max(m_widestPad, s.pad);
    m_nodes.reserve(2 * (m_segments.size() / kLeafSize + 1));
    m_nodes.emplace_back();
    build(0, 0, static_cast<std::uint32_t>(m_segments.size()));
}

// Fills node `at` with the pieces from begin to end, and its children below it.
void TSegmentIndex::build(std::uint32_t at, std::uint32_t begin, std::uint32_t end) {
    TNode node{kNone, kNone, -kNone, -kNone, begin, end - begin};
    for (std::uint32_t i = begin; i < end; ++i) {
        const TSegment& s = m_segments[i];
        node.x0 = std::min({node.x0, s.x1, s.x2});
        node.y0 = std::min({node.y0, s.y1, s.y2});
        node.x1 = std::max({node.x1, s.x1, s.x2});
        node.y1 = std::max({node.y1, s.y1, s.y2});
    }
    if (end - begin <= kLeafSize) {
        m_nodes[at] = node;
        return;
    }
    // Halved across the longer side of the box at the median of the pieces' middles.
    const bool acrossX = node.x1 - node.x0 >= node.y1 - node.y0;
    const std::uint32_t middle = begin + (end - begin) / 2;
    std::nth_element(m_segments.begin() + begin, m_segments.begin() + middle,
                     m_segments.begin() + end, [acrossX](const TSegment& a, const TSegment& b) {
                         return acrossX ? a.x1 + a.x2 < b.x1 + b.x2 : a.y1 + a.y2 < b.y1 + b.y2;
                     });
    node.first = static_cast<std::uint32_t>(m_nodes.size());
    node.count = 0;
    m_nodes[at] = node;
    m_nodes.emplace_back();
    m_nodes.emplace_back();
    build(node.first, begin, middle);
    build(node.first + 1, middle, end);
}

bool TSegmentIndex::within(double x, double y, double reach, bool orEqual, bool withPad) const {
    const double widest = withPad ? m_widestPad : 0;
    return anyNear(x, y, reach + widest + kSlack, [&](const TSegment& s) {
        const double d = DistanceToSegment(x, y, s.x1, s.y1, s.x2, s.y2);
        const double limit = reach + (withPad ? s.pad : 0);
        return orEqual ? d <= limit : d < limit;
    });
}

TSegmentIds TSegmentIndex::nearerThan(double x, double y, double reach) const {
    TSegmentIds ids;
    anyNear(x, y, reach + kSlack, [&](const TSegment& s) {
        if (DistanceToSegment(x, y, s.x1, s.y1, s.x2, s.y2) < reach)
            ids.push_back(s.id);
        return false;
    });
    std::sort(ids.begin(), ids.end());
    return ids;
}

double TSegmentIndex::nearest(double x, double y, const TSegmentIds& skip) const {
    double best = kNone;
    if (m_nodes.empty())
        return best;
    std::uint32_t stack[kStackDepth];
    std::size_t top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const TNode& n = m_nodes[stack[--top]];
        if (boxDistance(x, y, n.x0, n.y0, n.x1, n.y1) > best + kSlack)
            continue;
        if (n.count > 0) {
            for (std::uint32_t i = n.first; i < n.first + n.count; ++i) {
                const TSegment& s = m_segments[i];
                if (skip.empty() || !std::binary_search(skip.begin(), skip.end(), s.id))
                    best = std::min(best, DistanceToSegment(x, y, s.x1, s.y1, s.x2, s.y2));
            }
            continue;
        }
        // The nearer child last, so that it is looked at first and narrows the rest.
        const TNode& a = m_nodes[n.first];
        const TNode& b = m_nodes[n.first + 1];
        const bool aNearer =
            boxDistance(x, y, a.x0, a.y0, a.x1, a.y1) < boxDistance(x, y, b.x0, b.y0, b.x1, b.y1);
        stack[top++] = aNearer ? n.first + 1 : n.first;
        stack[top++] = aNearer ? n.first : n.first + 1;
    }
    return best;
}

bool TSegmentIndex::nearCircle(double cx, double cy, double r, double reach,
                               const TSegmentIds& skip) const {
    if (m_nodes.empty())
        return false;
    std::uint32_t stack[kStackDepth];
    std::size_t top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const TNode& n = m_nodes[stack[--top]];
        // A box wholly outside the circle's band, or wholly inside the circle short of it.
        if (boxDistance(cx, cy, n.x0, n.y0, n.x1, n.y1) > r + reach + kSlack ||
            boxReach(cx, cy, n.x0, n.y0, n.x1, n.y1) < r - reach - kSlack)
            continue;
        if (n.count > 0) {
            for (std::uint32_t i = n.first; i < n.first + n.count; ++i)
                if (circleDistance(cx, cy, r, m_segments[i]) < reach &&
                    (skip.empty() ||
                     !std::binary_search(skip.begin(), skip.end(), m_segments[i].id)))
                    return true;
            continue;
        }
        stack[top++] = n.first;
        stack[top++] = n.first + 1;
    }
    return false;
}

bool TSegmentIndex::nearPath(double ax, double ay, double bx, double by, double reach,
                             const TSegmentIds& skip) const {
    if (m_nodes.empty())
        return false;
    const double x0 = std::min(ax, bx) - reach - kSlack, x1 = std::max(ax, bx) + reach + kSlack;
    const double y0 = std::min(ay, by) - reach - kSlack, y1 = std::max(ay, by) + reach + kSlack;
    std::uint32_t stack[kStackDepth];
    std::size_t top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const TNode& n = m_nodes[stack[--top]];
        if (n.x1 < x0 || n.x0 > x1 || n.y1 < y0 || n.y0 > y1)
            continue;
        if (n.count > 0) {
            for (std::uint32_t i = n.first; i < n.first + n.count; ++i) {
                const TSegment& s = m_segments[i];
                if (segmentsDistance(ax, ay, bx, by, s) < reach &&
                    (skip.empty() || !std::binary_search(skip.begin(), skip.end(), s.id)))
                    return true;
            }
            continue;
        }
        stack[top++] = n.first;
        stack[top++] = n.first + 1;
    }
    return false;
}

double TSegmentIndex::ray(double x, double y, double dx, double dy) const {
    double best = kNone;
    if (m_nodes.empty())
        return best;
    std::uint32_t stack[kStackDepth];
    std::size_t top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const TNode& n = m_nodes[stack[--top]];
        // Where the ray enters and leaves the box grown by the slack (slabs).
        double enter = 0;
        double leave = best;
        bool misses = false;
        for (int axis = 0; axis < 2 && !misses; ++axis) {
            const double p = axis == 0 ? x : y;
            const double d = axis == 0 ? dx : dy;
            const double low = (axis == 0 ? n.x0 : n.y0) - kSlack;
            const double high = (axis == 0 ? n.x1 : n.y1) + kSlack;
            if (d == 0) {
                misses = p < low || p > high;
                continue;
            }
            double t0 = (low - p) / d;
            double t1 = (high - p) / d;
            if (t0 > t1)
                std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            misses = enter > leave;
        }
        if (misses)
            continue;
        if (n.count > 0) {
            for (std::uint32_t i = n.first; i < n.first + n.count; ++i) {
                // x + t d = p1 + u (p2 - p1), t >= 0, 0 <= u <= 1
                const TSegment& s = m_segments[i];
                const double ex = s.x2 - s.x1;
                const double ey = s.y2 - s.y1;
                const double denominator = dx * ey - dy * ex;
                if (denominator == 0)
                    continue;
                const double wx = s.x1 - x;
                const double wy = s.y1 - y;
                const double t = (wx * ey - wy * ex) / denominator;
                const double u = (wx * dy - wy * dx) / denominator;
                if (t >= 0 && u >= 0 && u <= 1)
                    best = std::min(best, t);
            }
            continue;
        }
        stack[top++] = n.first;
        stack[top++] = n.first + 1;
    }
    return best;
}

} // namespace sim
