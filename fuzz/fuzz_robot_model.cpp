// Any robot model text: the reader either refuses it with one short line that names the line
// and holds no control byte, or gives a model whose every value is a finite number in its range
// (a built-in value stays where the text leaves it out).
#include "FuzzCheck.h"
#include "sim/RobotModel.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzcheck::require;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const files::TResult<sim::TRobotModel> read = sim::ReadRobotModel(text);
    if (!read) {
        const std::string message = read.error();
        require(!message.empty() && message.size() < 300, "a refusal is one short message",
                message);
        for (const char c : message)
            require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F,
                    "a refusal holds no control byte", message);
        return 0;
    }
    const sim::TRobotModel& m = *read;
    for (const double v :
         {m.statementMs,         m.waitUnitMs,    m.lengthUnitMm,    m.turnUnitDeg,
          m.driveSpeedMmS,       m.turnSpeedDegS, m.motorUnitMmS,    m.wheelTrackMm,
          m.bodyRadiusMm,        m.quarterBeatMs, m.lowDoHz,         m.startKey,
          m.servoDegPerStep,     m.ledStart,      m.stackDepth,      m.lineSensorAheadMm,
          m.lineSensorSpacingMm, m.bumperRangeMm, m.distanceRangeMm, m.adcMax})
        require(std::isfinite(v), "every value is a finite number");
    require(m.driveSpeedMmS >= 1 && m.turnSpeedDegS >= 1 && m.wheelTrackMm >= 1 &&
                m.bodyRadiusMm >= 1 && m.lengthUnitMm > 0 && m.turnUnitDeg > 0,
            "speeds and units that divide stay above 0");
    require(m.stackDepth >= 1 && m.stackDepth == std::floor(m.stackDepth) && m.startKey >= 0 &&
                m.startKey <= 7 && m.adcMax >= 1,
            "whole values are whole and in range");
    return 0;
}
