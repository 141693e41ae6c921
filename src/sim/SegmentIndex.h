#pragma once

// The straight pieces of a floor (walls, the sides of boxes, the pieces of black lines) in a
// tree of bounding boxes, so that what the robot meets at a place is found by looking at the
// pieces near it only: a floor of a hundred thousand walls costs a question about twenty looks
// instead of a hundred thousand.
//
// Each piece has a pad: how far from its centre line it reaches (half a black line's width; 0
// for a wall). The answers are exactly those of looking at every piece in turn: the tree only
// leaves out pieces that cannot count.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

struct TSegment {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double pad = 0;
    std::uint32_t id = 0; // the piece's place in the list the index was made from
};

// Pieces a question leaves out, by id, in ascending order.
using TSegmentIds = std::vector<std::uint32_t>;

// The distance from a point to the segment from (x1, y1) to (x2, y2).
double DistanceToSegment(double px, double py, double x1, double y1, double x2, double y2);

class TSegmentIndex {
public:
    TSegmentIndex() = default;
    explicit TSegmentIndex(std::vector<TSegment> segments);

    bool empty() const { return m_segments.empty(); }
    std::size_t size() const { return m_segments.size(); }

    // Whether a piece's centre line comes nearer than `reach` to the point (closer than
    // reach + pad when `withPad`); with `orEqual` at reach counts too.
    bool within(double x, double y, double reach, bool orEqual, bool withPad) const;
    // The least distance from the point to a piece's centre line, the pieces in `skip` left
    // out; infinity when there is none.
    double nearest(double x, double y, const TSegmentIds& skip = {}) const;
    // The ids of the pieces whose centre lines come nearer than `reach` to the point.
    TSegmentIds nearerThan(double x, double y, double reach) const;
    // Whether a piece's centre line (not in `skip`) comes nearer than `reach` to some point of
    // the circle of radius r about (cx, cy).
    bool nearCircle(double cx, double cy, double r, double reach,
                    const TSegmentIds& skip = {}) const;
    // Whether a piece's centre line (not in `skip`) comes nearer than `reach` to some point of
    // the segment from (ax, ay) to (bx, by).
    bool nearPath(double ax, double ay, double bx, double by, double reach,
                  const TSegmentIds& skip = {}) const;
    // The least t >= 0 at which the ray (x, y) + t (dx, dy) crosses a piece's centre line;
    // infinity when it crosses none.
    double ray(double x, double y, double dx, double dy) const;
    // Calls visit(segment) for every piece whose centre line may come within reach of the
    // point, until it returns true; true when it did.
    template <class F> bool anyNear(double x, double y, double reach, F visit) const {
        if (m_nodes.empty())
            return false;
        std::uint32_t stack[kStackDepth];
        std::size_t top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const TNode& n = m_nodes[stack[--top]];
            if (x < n.x0 - reach || x > n.x1 + reach || y < n.y0 - reach || y > n.y1 + reach)
                continue;
            if (n.count > 0) {
                for (std::uint32_t i = n.first; i < n.first + n.count; ++i)
                    if (visit(m_segments[i]))
                        return true;
            } else {
                stack[top++] = n.first;
                stack[top++] = n.first + 1;
            }
        }
        return false;
    }

private:
    // A leaf holds count > 0 pieces from first; an inner node has count 0 and its children at
    // first and first + 1. The boxes hold the pieces' centre lines (pads left out).
    struct TNode {
        double x0, y0, x1, y1;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    // Each split halves the pieces, so the tree of at most 2^32 pieces is far less deep.
    static constexpr std::size_t kStackDepth = 128;

    void build(std::uint32_t at, std::uint32_t begin, std::uint32_t end);

    std::vector<TSegment> m_segments; // in the tree's order
    std::vector<TNode> m_nodes;       // the root first
    double m_widestPad = 0;
};

} // namespace sim
