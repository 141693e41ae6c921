// Any floor text: the reader either refuses it with one short line that names the line and
// holds no control byte, or gives a floor within the limits whose written text reads back to
// the same floor and is written the same again. A world made of it answers its sensors and
// moves its robot without fault.
#include "FuzzCheck.h"
#include "sim/Floor.h"
#include "sim/World.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzcheck::require;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const files::TResult<sim::TFloor> read = sim::ReadFloor(text);
    if (!read) {
        const std::string message = read.error();
        require(!message.empty() && message.size() < 400, "a refusal is one short message",
                message);
        for (const char c : message)
            require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F,
                    "a refusal holds no control byte", message);
        return 0;
    }
    const sim::TFloor& floor = *read;
    std::size_t points = 0;
    for (const sim::TFloorLine& l : floor.lines) {
        require(l.points.size() >= 2 && l.width > 0, "a line has two points or more and a width");
        points += l.points.size();
    }
    require(points <= sim::kMostLinePoints, "the line points stay within the limit");
    require(floor.walls.size() + floor.boxes.size() <= sim::kMostObstacles,
            "the walls and boxes stay within the limit");
    const std::string written = sim::WriteFloor(floor);
    const files::TResult<sim::TFloor> again = sim::ReadFloor(written);
    require(again.ok(), "a written floor reads back", again ? std::string() : again.error());
    require(*again == floor, "a written floor reads back the same", written);
    require(sim::WriteFloor(*again) == written, "a floor read back is written the same", written);

    // A short drive about the floor, reading every sensor on the way.
    sim::TWorld world(sim::DefaultRobotModel(), floor);
    const double speeds[][2] = {{200, 200}, {-150, 150}, {30, 255}, {0, 0}};
    std::int64_t time = 0;
    for (const auto& s : speeds) {
        world.setWheels(s[0], s[1]);
        for (int k = 0; k < 4; ++k) {
            time += 123'457;
            world.advanceTo(time);
            const sim::TPose& p = world.pose();
            require(std::isfinite(p.x) && std::isfinite(p.y) && p.heading >= 0 && p.heading < 360,
                    "the pose stays a pose");
            for (int i = 0; i < 3; ++i) {
                const int line = world.lineSensor(i);
                require(line == 0 || line == 1, "a line sensor reads 0 or 1");
            }
            const int reading = world.distanceReading();
            require(reading >= 0 && reading <= 255, "the distance sensor reads 0 to 255");
            require((world.bumper(0) | world.bumper(1)) <= 1, "a bumper reads 0 or 1");
        }
    }
    return 0;
}
