// The judge of a challenge: each rule on a small run that keeps it and one that breaks it, the
// reason and the time in plain words, where on the floor it broke, and the same verdict however
// the run is cut into frames.
#include "sim/Judge.h"

#include "SimSupport.h"
#include "sim/Grading.h"

#include <gtest/gtest.h>

namespace {

// The robot starts at 0 0 facing up the y axis; the title takes 1 ms, so FD 300 drives from
// 1 ms at 200 mm/s and stands at 0 300 from 1501 ms; the run ends at 1502 ms.
const std::vector<std::string> kUp300{"FD 300"};
// Up the y axis for ever: at 200 mm/s from 1 ms.
const std::vector<std::string> kUpForEver{"FDX", "WAIT 10", "GOTO 30"};

struct TCase {
    const char* name;
    std::string rules; // after the header
    std::vector<std::string> statements;
    bool passed;
    std::string reason;
    std::int64_t timeMs;
    std::optional<sim::TPoint> where = std::nullopt;
};

std::ostream& operator<<(std::ostream& out, const TCase& c) {
    return out << c.name;
}

sim::TChallenge challengeOf(const std::string& rules) {
    files::TResult<sim::TChallenge> read =
        sim::ReadChallenge("zolvane-challenge 1\n" + rules, [](const std::string&) {
            return files::TResult<sim::TFloor>(files::Error("no files"));
        });
    EXPECT_TRUE(read) << read.error();
    return read ? *read : sim::TChallenge{};
}

class Rule : public testing::TestWithParam<TCase> {};

TEST_P(Rule, is_judged_with_its_reason_time_and_place) {
    const TCase& c = GetParam();
    const sim::TVerdict verdict =
        sim::GradeListing(challengeOf(c.rules), simtest::Listing(c.statements));
    EXPECT_EQ(verdict.passed, c.passed);
    EXPECT_EQ(sim::ReasonText(verdict), c.reason);
    EXPECT_EQ(verdict.timeUs, c.timeMs * 1000);
    if (c.where) {
        EXPECT_EQ(verdict.where, c.where);
    }
    EXPECT_EQ(verdict.passed, verdict.fault == sim::TFault::None);
}

// Driven as the simulator panel drives it, in frames of 16 ms and at most 7 statements each,
// with a step now and then, the verdict is the same.
TEST_P(Rule, is_the_same_when_the_run_goes_in_frames) {
    const TCase& c = GetParam();
    sim::TJudge judge(challengeOf(c.rules));
    sim::TSimulator simulator;
    judge.prepare(simulator);
    simulator.load(simtest::Listing(c.statements));
    judge.start(simulator);
    for (int frame = 0; !judge.decided() && frame < 100'000; ++frame) {
        judge.runFor(simulator, 16'000, 7);
        if (frame % 5 == 0)
            judge.step(simulator);
    }
    ASSERT_TRUE(judge.decided());
    EXPECT_EQ(sim::ReasonText(*judge.verdict()), c.reason);
    EXPECT_EQ(judge.verdict()->timeUs, c.timeMs * 1000);
    EXPECT_EQ(simulator.timeUs(), c.timeMs * 1000) << "the run stops where it was decided";
}

const TCase kCases[] = {
    {"goal_kept", "goal -50 250 50 350\n", kUp300, true, "", 1502},
    {"goal_missed", "goal -50 500 50 600\n", kUp300, false, "did not end inside the goal", 1502,
     sim::TPoint{0, 300}},
    {"goal_passed_through_but_not_ended_in", "time 1000\ngoal -50 0 50 100\n", kUpForEver, false,
     "did not end inside the goal", 1000, sim::TPoint{0, 200}},
    {"reach_kept_on_the_way", "reach -50 100 50 150\n", kUp300, true, "", 1502},
    {"reach_missed", "reach 100 100 200 200\n", kUp300, false, "target area 1 not reached", 1502},
    {"second_reach_missed", "reach -50 100 50 150\nreach 100 100 200 200\n", kUp300, false,
     "target area 2 not reached", 1502},
    {"checkpoints_in_order", "visit -50 100 50 150\nvisit -50 250 50 300\n", kUp300, true, "",
     1502},
    {"checkpoints_out_of_order", "visit -50 250 50 300\nvisit -50 100 50 150\n", kUp300, false,
     "checkpoint 2 not visited", 1502},
    {"first_checkpoint_missed", "visit -50 500 50 600\nvisit -50 100 50 150\n", kUp300, false,
     "checkpoint 1 not visited", 1502},
    {"overlapping_checkpoints_entered_at_once", "visit -50 -50 50 50\nvisit -60 -60 60 60\n",
     kUp300, true, "", 1502},
    // y reaches 100 at 501 ms; the judge looks every 10 ms.
    {"avoided_area_entered", "avoid -50 100 50 150\n", kUp300, false,
     "entered an avoided area at 510 ms", 510, sim::TPoint{0, 102}},
    {"avoided_area_kept_out_of", "avoid 100 100 200 200\n", kUp300, true, "", 1502},
    // The body (radius 75) meets a wall at y 200 when the centre passes 125: at 625 ms; the
    // move of the 10 ms up to 630 ms is the one stopped.
    {"wall_touched", "wall -500 200 500 200\nno-touch\n", kUp300, false, "touched a wall at 630 ms",
     630, sim::TPoint{0, 200}},
    {"box_touched", "wall 400 -500 400 500\nbox -100 200 200 50\nno-touch\n", kUp300, false,
     "touched a box at 630 ms", 630, sim::TPoint{0, 200}},
    {"walls_not_touched", "wall -500 400 500 400\nno-touch\n", kUp300, true, "", 1502},
    {"touching_allowed_without_no_touch", "wall -500 200 500 200\ngoal -50 -50 50 130\n", kUp300,
     true, "", 1502},
    {"must_end_kept", "must-end\n", kUp300, true, "", 1502},
    {"must_end_missed", "time 500\nmust-end\n", kUpForEver, false, "did not end within 500 ms",
     500},
    {"a_runtime_error_fails",
     "must-end\n",
     {"A=1/0"},
     false,
     "stopped with an error at 1 ms: line 20: division by zero",
     1},
    {"an_input_set_by_the_challenge",
     "set PC0=1\ngoal -50 250 50 350\n",
     {"A=PC0", "IF A=0 THEN 60", "FD 300", "END", "END"},
     true,
     "",
     1504},
    {"the_same_without_the_input",
     "goal -50 250 50 350\n",
     {"A=PC0", "IF A=0 THEN 60", "FD 300", "END", "END"},
     false,
     "did not end inside the goal",
     3},
    {"the_challenge_start", "start 100 0 0\ngoal 350 -50 450 50\n", kUp300, true, "", 1502},
    {"the_first_rule_written_is_the_reason", "goal 500 500 600 600\nreach 500 500 600 600\n",
     kUp300, false, "did not end inside the goal", 1502},
    {"the_first_rule_written_is_the_reason_2", "reach 500 500 600 600\ngoal 500 500 600 600\n",
     kUp300, false, "target area 1 not reached", 1502},
    {"an_avoided_area_before_the_end_rules", "goal 500 500 600 600\navoid -50 100 50 150\n", kUp300,
     false, "entered an avoided area at 510 ms", 510},
};

INSTANTIATE_TEST_SUITE_P(Runs, Rule, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Judge, a_new_run_forgets_what_the_last_one_saw) {
    sim::TJudge judge(challengeOf("visit -50 100 50 150\navoid -50 250 50 300\n"));
    sim::TSimulator simulator;
    judge.prepare(simulator);
    simulator.load(simtest::Listing(kUp300));
    judge.start(simulator);
    judge.run(simulator);
    ASSERT_TRUE(judge.decided());
    EXPECT_EQ(judge.checkpointsVisited(), 1u);
    EXPECT_TRUE(judge.areaMet(1)) << "the avoided area was entered";
    simulator.reset();
    judge.start(simulator);
    EXPECT_FALSE(judge.decided());
    EXPECT_EQ(judge.checkpointsVisited(), 0u);
    EXPECT_FALSE(judge.areaMet(0));
    EXPECT_FALSE(judge.areaMet(1));
}

TEST(Judge, prepare_sets_the_floor_and_the_inputs_and_clears_those_set_by_hand) {
    sim::TJudge judge(challengeOf("box 300 300 10 10\nstart 5 6 45\nset ADC2=7\nmust-end\n"));
    sim::TSimulator simulator;
    simulator.setInput(sim::TInput::Pc1, 1);
    judge.prepare(simulator);
    EXPECT_EQ(simulator.world().floor().boxes.size(), 1u);
    EXPECT_EQ(simulator.pose().x, 5);
    EXPECT_EQ(simulator.pose().heading, 45);
    EXPECT_EQ(simulator.inputOverride(sim::TInput::Adc2), 7);
    EXPECT_FALSE(simulator.inputOverride(sim::TInput::Pc1));
}

} // namespace
