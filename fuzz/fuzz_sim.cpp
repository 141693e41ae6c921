// Any listing run on the simulated robot, on no floor, the room or the line track, with the
// shipped model or a hostile one (waits of a minute a unit, a millimetre a second over metre
// units): the run ends within its step limit at the end, the step limit or an error that names
// a line of the program, its clock never past its end nor turned back, its pose a pose, and no
// fault or undefined behaviour on the way.
//
// The first byte chooses: bit 0 the shipped or the hostile model, bits 1-2 the floor, bit 3
// whether each line is taken as it stands or as a statement put in a numbered line (so that most
// lines reach the interpreter); the rest is the text.
#include "FuzzCheck.h"
#include "files/Files.h"
#include "sim/Simulator.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kRoom = "zolvane-floor 1\n"
                                   "start 0 -700 90\n"
                                   "wall -1000 -1000 1000 -1000\n"
                                   "wall 1000 -1000 1000 1000\n"
                                   "wall 1000 1000 -1000 1000\n"
                                   "wall -1000 1000 -1000 -1000\n"
                                   "box -200 200 400 200\n"
                                   "box 500 -500 200 300\n";
constexpr std::string_view kTrack = "zolvane-floor 1\n"
                                    "start -270 -400 0\n"
                                    "line 20 400 -400 600 -200 600 200 400 400 -400 400 -600 "
                                    "200 -600 -200 -400 -400 400 -400\n"
                                    "wall 0 0 0 0\n";
constexpr std::string_view kInside = "zolvane-floor 1\n"
                                     "start 0 0 0\n"
                                     "wall -1000000 0 1000000 0\n"
                                     "wall 75 -1000000 75 1000000\n";

sim::TFloor floorOf(int choice) {
    const std::string_view texts[] = {{}, kRoom, kTrack, kInside};
    if (choice == 0)
        return {};
    return *sim::ReadFloor(texts[choice]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzcheck::require;
    if (size == 0)
        return 0;
    const std::uint8_t choice = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    sim::TRobotModel model;
    if (choice & 1) {
        model.waitUnitMs = 60'000;
        model.driveSpeedMmS = 1;
        model.lengthUnitMm = 1000;
        model.turnSpeedDegS = 1;
        model.turnUnitDeg = 360;
    }
    std::vector<std::string> lines = files::SplitLines(text);
    if (choice & 8) {
        int number = 10;
        for (std::string& line : lines) {
            std::string quoted;
            for (const char c : line)
                quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
            line = std::to_string(number) + " REM \"" + quoted + "\"";
            number += 10;
        }
    }
    sim::TSimulator simulator(model, floorOf((choice >> 1) & 3));
    const std::vector<sim::TDiagnostic> found = simulator.load(lines);
    require(found.size() <= 2 * sim::kNamedDiagnostics + 3, "the warnings are bounded");
    constexpr std::uint64_t kSteps = 3000;
    simulator.setStepLimit(kSteps);
    std::int64_t last = 0;
    // In slices, as the panel runs it, and the rest in one go.
    for (int slice = 0; slice < 20 && !simulator.finished(); ++slice) {
        simulator.runFor(37'000 + slice * 1'000'000'007LL);
        require(simulator.timeUs() >= last, "the clock never turns back");
        last = simulator.timeUs();
    }
    simulator.run();
    require(simulator.finished(), "a run ends");
    require(simulator.steps() <= kSteps, "a run begins no more statements than its limit");
    require(simulator.timeUs() >= last && simulator.timeUs() <= sim::kClockEndUs,
            "the clock stays between its start and its end");
    const sim::TPose& p = simulator.pose();
    require(std::isfinite(p.x) && std::isfinite(p.y) && p.heading >= 0 && p.heading < 360,
            "the pose stays a pose");
    if (simulator.status().state == sim::TRunState::Error) {
        bool named = false;
        for (const sim::TProgramLine& line : simulator.program())
            named = named || line.number == simulator.status().line;
        require(named, "an error names a line of the program");
        require(!simulator.status().message.empty(), "an error says what went wrong");
    }
    return 0;
}
