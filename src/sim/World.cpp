#include "sim/World.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace sim {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
// Each bumper reaches this far past straight ahead into the other's side, so a wall met head on
// presses both.
constexpr double kBumperOverlapDeg = 20;
// What the rounding of a pose may be off by, in millimetres: a look is left out only when the
// robot stays this much clear of every wall.
constexpr double kRoundingMm = 1e-6;
// A wall stops the robot when its body comes this much nearer than touching: a robot driving
// along a wall just touching it is not stopped by the rounding of its pose.
constexpr double kTouchMm = 1e-5;
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

double normalisedHeading(double degrees) {
    double h = std::fmod(degrees, 360.0);
    if (h < 0)
        h += 360.0;
    if (h >= 360.0) // -1e-15 + 360
        h = 0;
    return h;
}

} // namespace

TWorld::TWorld(const TRobotModel& model, TFloor floor) : m_model(model), m_floor(std::move(floor)) {
    std::vector<TSegment> obstacles;
    obstacles.reserve(m_floor.walls.size() + 4 * m_floor.boxes.size());
    for (const TWall& w : m_floor.walls)
        obstacles.push_back({double(w.from.x), double(w.from.y), double(w.to.x), double(w.to.y)});
    for (const TBox& b : m_floor.boxes) {
        const double x0 = b.corner.x, y0 = b.corner.y;
        const double x1 = x0 + b.width, y1 = y0 + b.height;
        obstacles.push_back({x0, y0, x1, y0});
        obstacles.push_back({x1, y0, x1, y1});
        obstacles.push_back({x1, y1, x0, y1});
        obstacles.push_back({x0, y1, x0, y0});
    }
    m_obstacles = TSegmentIndex(std::move(obstacles));
    std::vector<TSegment> pieces;
    for (const TFloorLine& l : m_floor.lines)
        for (std::size_t i = 0; i + 1 < l.points.size(); ++i)
            pieces.push_back({double(l.points[i].x), double(l.points[i].y),
                              double(l.points[i + 1].x), double(l.points[i + 1].y), l.width / 2.0});
    m_lines = TSegmentIndex(std::move(pieces));
    reset();
}

void TWorld::reset() {
    m_pose = {double(m_floor.start.x), double(m_floor.start.y),
              normalisedHeading(m_floor.startHeading)};
    m_time = 0;
    m_left = m_right = 0;
    m_blocked = false;
    m_firstContact.reset();
    anchorHere();
}

void TWorld::setPose(const TPose& pose) {
    m_pose = pose;
    m_pose.heading = normalisedHeading(pose.heading);
    m_blocked = false;
    anchorHere();
}

void TWorld::setWheels(double left, double right) {
    m_left = left;
    m_right = right;
    anchorHere();
}

void TWorld::anchorHere() {
    m_anchor = m_pose;
    m_anchorTime = m_time;
    m_standing = false;
    m_placedIn.clear();
    m_clearUntil = m_time;
    if (m_obstacles.empty() || !moving())
        return;
    m_placedIn = m_obstacles.nearerThan(m_pose.x, m_pose.y, m_model.bodyRadiusMm - kTouchMm);
    const double v = (m_left + m_right) / 2;
    const double omega = (m_right - m_left) / m_model.wheelTrackMm;
    if (v == 0) {
        m_clearUntil = kNever; // on the spot: the centre never moves
        return;
    }
    if (omega != 0) {
        // Round a circle: when all of it keeps clear of every wall, nothing ever stops it.
        const double r = v / omega;
        const double theta = m_anchor.heading * kRadiansPerDegree;
        const double cx = m_anchor.x - r * std::sin(theta);
        const double cy = m_anchor.y + r * std::cos(theta);
        if (!m_obstacles.nearCircle(cx, cy, std::abs(r),
                                    m_model.bodyRadiusMm - kTouchMm + kRoundingMm, m_placedIn)) {
            m_clearUntil = kNever;
            return;
        }
    }
    clearUntil(m_time, clearance(m_pose.x, m_pose.y));
}

double TWorld::clearance(double x, double y) const {
    return m_obstacles.nearest(x, y, m_placedIn);
}

void TWorld::clearUntil(std::int64_t us, double distance) {
    // The centre moves at the speed of the middle of the axis, straight or round: before it
    // has gone the free distance the body touches nothing.
    const double speed = std::abs(m_left + m_right) / 2;
    const double free = distance - (m_model.bodyRadiusMm - kTouchMm) - kRoundingMm;
    if (!(free > 0) || speed == 0)
        return;
    const double span = std::floor(free / speed * 1e6);
    m_clearUntil =
        span >= static_cast<double>(kNever - us) ? kNever : us + static_cast<std::int64_t>(span);
}

void TWorld::advanceTo(std::int64_t us) {
    if (us <= m_time)
        return;
    if (!moving() || m_standing) {
        m_time = us;
        return;
    }
    if (m_obstacles.empty()) {
        m_time = us;
        m_pose = movedTo(us);
        return;
    }
    // The looks at every multiple of kMoveStepUs on the way, those that cannot find a wall
    // left out.
    std::int64_t step = (m_time / kMoveStepUs + 1) * kMoveStepUs;
    while (step <= us) {
        if (step < m_clearUntil) {
            if (m_clearUntil > us)
                break;
            step = (m_clearUntil + kMoveStepUs - 1) / kMoveStepUs * kMoveStepUs;
            continue;
        }
        if (m_left == m_right && clearAhead(step, us))
            continue; // straight on, and nothing near the way for a while
        if (!look(step)) {
            m_time = us;
            return;
        }
        step += kMoveStepUs;
    }
    m_time = us;
    const TPose to = movedTo(us);
    // Between two looks a move into a wall is shown as the last look's pose.
    m_blocked = us >= m_clearUntil && clearance(to.x, to.y) < m_model.bodyRadiusMm - kTouchMm;
    m_pose = m_blocked ? lastLook(us) : to;
}

bool TWorld::look(std::int64_t us) {
    const TPose to = movedTo(us);
    const double distance = clearance(to.x, to.y);
    if (distance < m_model.bodyRadiusMm - kTouchMm) {
        // Stands where it was at the look before, from now until the wheels change.
        m_pose = lastLook(us);
        m_blocked = true;
        m_standing = true;
        if (!m_firstContact)
            m_firstContact = TContact{us, m_pose};
        return false;
    }
    m_pose = to;
    m_blocked = false;
    m_clearUntil = us + 1;
    clearUntil(us, distance);
    return true;
}

bool TWorld::clearAhead(std::int64_t step, std::int64_t us) {
    // The way from the last look on, twice as far each time while nothing comes near it: a robot
    // driving along a wall it touches is looked at a few times, not every 10 ms.
    const TPose from = lastLook(step);
    const double reach = m_model.bodyRadiusMm - kTouchMm + kRoundingMm;
    bool cleared = false;
    for (std::int64_t span = 0; step + span <= us; span = span == 0 ? kMoveStepUs : 2 * span) {
        const TPose to = movedTo(step + span);
        if (m_obstacles.nearPath(from.x, from.y, to.x, to.y, reach, m_placedIn))
            break;
        m_clearUntil = step + span + 1;
        cleared = true;
        if (span > (us - step) / 2)
            break;
    }
    return cleared;
}

TPose TWorld::lastLook(std::int64_t us) const {
    const std::int64_t before = (us - 1) / kMoveStepUs * kMoveStepUs;
    return before <= m_anchorTime ? m_anchor : movedTo(before);
}

// Both wheels at fixed speeds: a straight line or an arc about a point on the wheel axis.
TPose TWorld::moved(double seconds) const {
    const double v = (m_left + m_right) / 2;
    const double omega = (m_right - m_left) / m_model.wheelTrackMm; // radians a second
    const double theta = m_anchor.heading * kRadiansPerDegree;
    TPose p = m_anchor;
    if (omega == 0) {
        p.x += v * seconds * std::cos(theta);
        p.y += v * seconds * std::sin(theta);
        return p;
    }
    const double turned = omega * seconds;
    const double r = v / omega;
    p.x += r * (std::sin(theta + turned) - std::sin(theta));
    p.y -= r * (std::cos(theta + turned) - std::cos(theta));
    p.heading = normalisedHeading(p.heading + turned / kRadiansPerDegree);
    return p;
}

int TWorld::lineSensor(int index) const {
    const double theta = m_pose.heading * kRadiansPerDegree;
    const double ahead = m_model.lineSensorAheadMm;
    // PC0 on the left: positive offsets point left of the heading.
    const double side = (1 - index) * m_model.lineSensorSpacingMm;
    const double x = m_pose.x + ahead * std::cos(theta) - side * std::sin(theta);
    const double y = m_pose.y + ahead * std::sin(theta) + side * std::cos(theta);
    return m_lines.within(x, y, 0, true, true) ? 1 : 0;
}

int TWorld::bumper(int side) const {
    const double reach = m_model.bodyRadiusMm + m_model.bumperRangeMm;
    const double theta = m_pose.heading * kRadiansPerDegree;
    const double aheadX = std::cos(theta);
    const double aheadY = std::sin(theta);
    const bool pressed =
        m_obstacles.anyNear(m_pose.x, m_pose.y, reach + kRoundingMm, [&](const TSegment& s) {
            // The obstacle's point nearest the centre, if within reach, and where it lies.
            const double dx = s.x2 - s.x1;
            const double dy = s.y2 - s.y1;
            const double length2 = dx * dx + dy * dy;
            double t =
                length2 > 0 ? ((m_pose.x - s.x1) * dx + (m_pose.y - s.y1) * dy) / length2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            const double px = s.x1 + t * dx - m_pose.x;
            const double py = s.y1 + t * dy - m_pose.y;
            if (px * px + py * py > reach * reach)
                return false;
            const double forward = px * aheadX + py * aheadY;
            const double leftward = py * aheadX - px * aheadY;
            if (forward <= 0)
                return false; // behind the bumpers
            // Each bumper covers its side of the front and a little of the other side.
            const double bearing = std::atan2(leftward, forward) / kRadiansPerDegree;
            return side == 0 ? bearing >= -kBumperOverlapDeg : bearing <= kBumperOverlapDeg;
        });
    return pressed ? 1 : 0;
}

double TWorld::distanceAhead() const {
    const double theta = m_pose.heading * kRadiansPerDegree;
    const double d = m_obstacles.ray(m_pose.x, m_pose.y, std::cos(theta), std::sin(theta));
    return std::max(0.0, d - m_model.bodyRadiusMm);
}

int TWorld::distanceReading() const {
    const double d = distanceAhead();
    if (d >= m_model.distanceRangeMm)
        return 0;
    return static_cast<int>(std::lround(m_model.adcMax * (1 - d / m_model.distanceRangeMm)));
}

} // namespace sim
