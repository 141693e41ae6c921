#pragma once

// The two-wheeled robot on its floor: its pose, the speeds of its wheels, how it moves over a
// span of time, and what its floor sensors read where it stands.
//
// The robot is a circle of the model's body radius around its centre, the point midway
// between the wheels. Its wheels turn at the speeds the drive statements set; with both speeds
// fixed it moves along an exact arc. Walls and boxes stop it: the robot's place is looked at
// every kMoveStepUs of simulated time (and at the time asked for), and when its body would be
// in one there, it stands where it was at the look before, and stays there with its wheels
// spinning until they change. So a fast robot cannot pass through a thin wall. A robot placed
// in a wall or box (nearer to it than its body's radius when its wheels change) passes out of
// that one; the others stop it.
//
// The pose at a time is worked out from the anchor: the pose when the wheels last changed (or
// where the robot came to stand). Nothing of it depends on the times asked for in between, so
// a run cut into slices of any length moves exactly as one run in one go. Looks that cannot
// find a wall are left out: far from every wall the robot cannot reach one before it has driven
// the distance to the nearest; turning on the spot, standing against a wall, or driving a
// circle that keeps clear of every wall, nothing can stop it; driving straight, the looks along a
// way that keeps clear of the walls are left out. So simulated hours cost no more
// real time than seconds, and the walls are found in a tree of bounding boxes
// (SegmentIndex.h), so that a floor of many walls costs little more than one of a few.
//
// Sensors of the world (sensors the pupil sets by hand are the simulator's business):
//   PC0, PC1, PC2  look down at points lineSensorAheadMm ahead of the centre: PC1 on the
//                  middle line, PC0 lineSensorSpacingMm to the left, PC2 as far to the right.
//                  1 over a black line, 0 elsewhere.
//   PC3, PC4       left and right bumpers: 1 when a wall or box is within bumperRangeMm of
//                  the body in front of the wheel axis, to the left (PC3) or to the right
//                  (PC4); each reaches 20 degrees past straight ahead, so both feel a wall
//                  met head on.
//   ADC0           distance sensor at the front of the body, looking straight ahead: the
//                  nearest wall or box at d millimetres from it reads
//                  round(adcMax * (1 - d / distanceRangeMm)), 0 at the range and beyond.
//   MIC, ADC1..7, PINA..PIND: 0 (nothing on the floor drives them).

#include "sim/Floor.h"
#include "sim/RobotModel.h"
#include "sim/SegmentIndex.h"

#include <cstdint>
#include <optional>

namespace sim {

struct TPose {
    double x = 0;       // millimetres
    double y = 0;       // millimetres
    double heading = 0; // degrees counter-clockwise from the x axis, 0 to below 360
};

// The longest span of time the robot moves in one go before walls are looked at.
inline constexpr std::int64_t kMoveStepUs = 10'000;

class TWorld {
public:
    TWorld(const TRobotModel& model, TFloor floor);

    const TFloor& floor() const { return m_floor; }
    // Back to the floor's start pose at time 0, wheels still.
    void reset();
    std::int64_t timeUs() const { return m_time; }

    const TPose& pose() const { return m_pose; }
    void setPose(const TPose& pose);
    double leftSpeed() const { return m_left; }   // mm/s, forward positive
    double rightSpeed() const { return m_right; } // mm/s
    // From now on.
    void setWheels(double left, double right);
    bool moving() const { return m_left != 0 || m_right != 0; }
    // The last move was stopped by a wall or box.
    bool blocked() const { return m_blocked; }

    // The first move a wall or box stopped since the start: when, and where the robot stood
    // touching it.
    struct TContact {
        std::int64_t us = 0;
        TPose pose;
    };
    const std::optional<TContact>& firstContact() const { return m_firstContact; }

    // Moves the robot on to the time (not before the current one) at its wheel speeds.
    void advanceTo(std::int64_t us);

    // What a line sensor (0 = PC0 .. 2 = PC2) reads; 1 over black.
    int lineSensor(int index) const;
    // Left (0, PC3) or right (1, PC4) bumper.
    int bumper(int side) const;
    // ADC0's reading.
    int distanceReading() const;
    // Millimetres from the front of the body to the nearest wall or box straight ahead; a
    // large value when there is none.
    double distanceAhead() const;

private:
    // The pose after the seconds from the anchor.
    TPose moved(double seconds) const;
    // The pose at the time from the anchor.
    TPose movedTo(std::int64_t us) const {
        return moved(static_cast<double>(us - m_anchorTime) / 1e6);
    }
    // Makes the pose the anchor from now on, and works out when the next look is due.
    void anchorHere();
    // The look at the multiple of kMoveStepUs: false when the robot came to stand.
    bool look(std::int64_t us);
    // Driving straight: whether the way from the last look to the look at `step` (and as much
    // further towards `us` as can be) keeps clear of every wall; the looks on it are then left
    // out.
    bool clearAhead(std::int64_t step, std::int64_t us);
    // Where the robot stood at the last look before the time (the anchor when there was none).
    TPose lastLook(std::int64_t us) const;
    // Looks at times before this cannot find a wall.
    void clearUntil(std::int64_t us, double distance);
    // The distance to the nearest wall or box that can stop the robot.
    double clearance(double x, double y) const;

    TRobotModel m_model;
    TFloor m_floor;
    TSegmentIndex m_obstacles; // walls and the sides of the boxes
    TSegmentIndex m_lines;     // the pieces of the black lines, each padded by half its width
    TPose m_pose;
    TPose m_anchor;
    std::int64_t m_anchorTime = 0;
    std::int64_t m_time = 0;
    double m_left = 0;
    double m_right = 0;
    bool m_blocked = false;
    bool m_standing = false;       // came to stand against a wall; stays until the wheels change
    std::int64_t m_clearUntil = 0; // looks before this time cannot find a wall
    TSegmentIds m_placedIn;        // the walls the robot was in at the anchor: they do not stop it
    std::optional<TContact> m_firstContact;
};

} // namespace sim
