#pragma once

// A challenge: a task a teacher sets on a floor, with the rules by which the simulator judges
// a run of a pupil's program (Judge.h). Millimetres, degrees and simulated milliseconds, as in
// floor files.
//
// The challenge file, one statement a line ("#" begins a comment to the end of the line; words
// and numbers are separated by spaces or tabs; numbers are whole, possibly negative):
//
//   zolvane-challenge 1      the first statement: the format and its version
//   name TEXT                the challenge's title (the rest of the line)
//   text TEXT                the task as the pupil reads it; the lines join into one
//                            paragraph, and a "text" line with nothing after it begins a new one
//   floor FILE               the floor file, relative to the challenge file's folder
//   area, line, wall, box    floor items written in the challenge itself, read as a floor file
//                            reads them; added to the floor file's when there is one
//   start X Y HEADING        the robot's start, over the floor's
//   time MS                  the run is stopped after MS of simulated time (default 60000)
//   goal X1 Y1 X2 Y2         the robot's centre is inside this rectangle when the run stops
//   reach X1 Y1 X2 Y2        the robot's centre enters this rectangle at some time
//   visit X1 Y1 X2 Y2        a checkpoint; the checkpoints are entered in the order written
//                            (others may come between)
//   avoid X1 Y1 X2 Y2        the robot's centre never enters this rectangle
//   no-touch                 the robot never touches a wall or a box
//   must-end                 the program reaches its end before the time runs out
//   set NAME=VALUE           an input fixed for the run (PC0..PC4, MIC, ADC0..ADC7, PINA..PIND)
//
// A rectangle is given by two opposite corners, in either order; it holds its edges. A
// challenge sets at least one rule.

#include "files/Result.h"
#include "sim/Floor.h"
#include "sim/Simulator.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {

// A rectangle of the floor, its edges included.
struct TArea {
    std::int32_t left = 0;
    std::int32_t bottom = 0;
    std::int32_t right = 0;
    std::int32_t top = 0;
    bool contains(double x, double y) const {
        return x >= left && x <= right && y >= bottom && y <= top;
    }
    bool operator==(const TArea&) const = default;
};

enum class TRuleKind : std::uint8_t { Goal, Reach, Visit, Avoid, NoTouch, MustEnd };

struct TRule {
    TRuleKind kind = TRuleKind::Goal;
    TArea area;             // Goal, Reach, Visit, Avoid
    std::size_t number = 0; // counted from 1 among the rules of its kind, in the order written
    std::size_t line = 0;   // the line of the file
    bool operator==(const TRule&) const = default;
};

struct TChallenge {
    std::string name;
    std::string text;      // paragraphs separated by "\n"
    TFloor floor;          // with the challenge's start and its own floor items
    std::string floorFile; // as written; empty when the floor is the challenge's own
    std::int64_t timeMs = 60'000;
    std::vector<TRule> rules; // in the order written
    std::vector<std::pair<TInput, std::int32_t>> inputs;
    bool operator==(const TChallenge&) const = default;
};

// The first line of every challenge file.
inline constexpr std::string_view kChallengeHeader = "zolvane-challenge 1";
// The longest run a challenge may ask for: ten minutes of simulated time.
inline constexpr std::int64_t kLongestChallengeMs = 600'000;

// Reads the floor file a challenge names, as written in it; the error says why it cannot.
using TFloorFiles = std::function<files::TResult<TFloor>(const std::string& name)>;

// Reads a challenge text; the error names the line and what is wrong with it.
files::TResult<TChallenge> ReadChallenge(std::string_view text, const TFloorFiles& floorFiles);
// Reads a challenge file, its floor file found beside it; the error names the file. A challenge
// without a name takes the file's name without its extension.
files::TResult<TChallenge> LoadChallenge(const std::string& fileName);

// What a person reads of a piece of a refused text: at most a short excerpt, control bytes as
// \xNN, and "..." when it was cut.
std::string Excerpt(std::string_view text);

} // namespace sim
