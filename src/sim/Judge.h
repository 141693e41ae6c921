#pragma once

// The judge of a challenge: watches a run of the simulator and says whether it met the
// challenge's rules, and if not, the first rule broken, when, and where on the floor.
//
// The judge looks at the robot at the start and then every kJudgeSliceUs of simulated time
// (and when the run ends): its centre inside or outside each rectangle, and whether a wall or
// box has stopped it (World::firstContact). A rule that can never hold again once broken
// (an avoided area entered, a wall touched, a runtime error) decides the run at once, and the
// run stops there. Otherwise the run stops when the program ends (END, the end of the program,
// the step limit) or when the challenge's time is up, and the rules that look at the whole run
// (goal, reach, visit, must-end) are judged then, in the order written: the first that fails
// is the reason.

#include "files/Message.h"
#include "sim/Challenge.h"
#include "sim/Simulator.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace sim {

// The judge looks at the robot this often.
inline constexpr std::int64_t kJudgeSliceUs = 10'000;
// A program that runs this many statements in a challenge's time is stopped (it can only do so
// on a robot model whose statements take no time).
inline constexpr std::uint64_t kJudgeStepLimit = 50'000'000;

// What broke the run, for the windows to draw.
enum class TFault : std::uint8_t {
    None,
    Touched,       // a wall or box
    Entered,       // an avoided area
    Goal,          // not inside the goal at the end
    Reach,         // an area never reached
    Checkpoint,    // a checkpoint not visited in order
    NoEnd,         // the program did not end in time
    RunError,      // the program stopped with an error
    ProgramErrors, // the program check found errors; it did not run
    Unreadable,    // the chart could not be read
};

struct TVerdict {
    bool passed = false;
    std::int64_t timeUs = 0; // when the run stopped
    TFault fault = TFault::None;
    files::TMessage reason;          // empty for a pass: the first rule broken, in plain words
    std::optional<std::size_t> rule; // the rule broken (into the challenge's rules)
    // Where it happened: the point touched, where the robot entered the area, where it stood
    // at the end.
    std::optional<TPoint> where;
};

class TJudge {
public:
    explicit TJudge(TChallenge challenge);

    const TChallenge& challenge() const { return m_challenge; }

    // The simulator made ready for the challenge: its floor, the inputs fixed by the challenge
    // (inputs set by hand before are cleared) and a step limit; the program stays. Then start().
    void prepare(TSimulator& simulator) const;
    // A new run begins (the simulator was reset): forgets what it saw, looks at the start.
    void start(const TSimulator& simulator);
    // Looks at the robot now if it is one of the judge's times (a multiple of kJudgeSliceUs, the
    // end of the run or of the challenge's time): for a run driven step by step.
    void observe(const TSimulator& simulator);
    // Runs the simulator on by up to us of simulated time and maxSteps statements, looking at
    // the robot as it goes; never past the challenge's time, and not after the run is decided.
    void runFor(TSimulator& simulator, std::int64_t us,
                std::uint64_t maxSteps = std::numeric_limits<std::uint64_t>::max());
    // Runs one statement to its end (or ends the statement in progress), as the simulator's
    // step() does, looking at the robot as it goes and stopping where the run is decided.
    void step(TSimulator& simulator);
    // Runs the simulator until the run is decided.
    void run(TSimulator& simulator);

    // The run is over for the challenge, and verdict() says how it went.
    bool decided() const { return m_verdict.has_value(); }
    const std::optional<TVerdict>& verdict() const { return m_verdict; }
    // How far the run got: checkpoints visited in order, and whether each rule's area was
    // reached (goal, reach, visit) or entered (avoid) so far.
    std::size_t checkpointsVisited() const { return m_visited; }
    bool areaMet(std::size_t rule) const { return m_met[rule]; }
    std::int64_t timeLimitUs() const { return m_challenge.timeMs * 1000; }

private:
    void decide(TVerdict verdict);
    void conclude(const TSimulator& simulator);

    TChallenge m_challenge;
    std::vector<bool> m_met;
    std::size_t m_visited = 0;
    std::size_t m_checkpoints = 0;
    bool m_noTouch = false;
    std::optional<TVerdict> m_verdict;
};

// The verdict's reason in English, as `zolvane grade` prints it (empty for a pass).
std::string ReasonText(const TVerdict& verdict);

} // namespace sim
