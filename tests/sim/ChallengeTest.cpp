// The challenge file: every statement read, the floor it names or holds, and what it says of a
// bad line (its number, what is wrong, a short excerpt of the bad text with control bytes
// escaped).
#include "sim/Challenge.h"

#include "../support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

using sim::TRuleKind;

// A floor loader that knows no file.
files::TResult<sim::TFloor> noFloorFiles(const std::string& name) {
    return files::Error("no file \"" + name + "\" here");
}

files::TResult<sim::TChallenge> read(std::string_view text) {
    return sim::ReadChallenge(text, noFloorFiles);
}

TEST(ChallengeFile, every_statement_is_read) {
    const files::TResult<sim::TChallenge> c = read("# a teacher's challenge\r\n"
                                                   "zolvane-challenge 1\r\n"
                                                   "name  Park in the garage  \r\n"
                                                   "text Drive into the garage\r\n"
                                                   "text   and stop there. # not read\r\n"
                                                   "text\r\n"
                                                   "text Do not touch the walls.\r\n"
                                                   "area -500 -500 500 500\r\n"
                                                   "start 10 20 180\r\n"
                                                   "wall 0 300 100 300\r\n"
                                                   "box 200 200 50 60\r\n"
                                                   "line 20 0 0 0 100 50 100\r\n"
                                                   "time 20000\r\n"
                                                   "goal 100 200 -100 300\r\n"
                                                   "visit 0 0 10 10\r\n"
                                                   "reach -5 -5 5 5\r\n"
                                                   "visit\t1 1 2 2\r\n"
                                                   "avoid 300 300 400 400\r\n"
                                                   "no-touch\r\n"
                                                   "must-end\r\n"
                                                   "set PC0=1\r\n"
                                                   "set ADC3=200\r\n");
    ASSERT_TRUE(c) << c.error();
    EXPECT_EQ(c->name, "Park in the garage");
    EXPECT_EQ(c->text, "Drive into the garage and stop there.\nDo not touch the walls.");
    EXPECT_EQ(c->timeMs, 20000);
    EXPECT_EQ(c->floorFile, "");
    EXPECT_EQ(c->floor.areaLow, (sim::TPoint{-500, -500}));
    EXPECT_EQ(c->floor.start, (sim::TPoint{10, 20}));
    EXPECT_EQ(c->floor.startHeading, 180);
    ASSERT_EQ(c->floor.walls.size(), 1u);
    ASSERT_EQ(c->floor.boxes.size(), 1u);
    ASSERT_EQ(c->floor.lines.size(), 1u);
    EXPECT_EQ(c->floor.lines[0].points.size(), 3u);
    const std::vector<sim::TRule> rules{
        {TRuleKind::Goal, {-100, 200, 100, 300}, 1, 14},
        {TRuleKind::Visit, {0, 0, 10, 10}, 1, 15},
        {TRuleKind::Reach, {-5, -5, 5, 5}, 1, 16},
        {TRuleKind::Visit, {1, 1, 2, 2}, 2, 17},
        {TRuleKind::Avoid, {300, 300, 400, 400}, 1, 18},
        {TRuleKind::NoTouch, {}, 1, 19},
        {TRuleKind::MustEnd, {}, 1, 20},
    };
    EXPECT_EQ(c->rules, rules);
    const std::vector<std::pair<sim::TInput, std::int32_t>> inputs{{sim::TInput::Pc0, 1},
                                                                   {sim::TInput::Adc3, 200}};
    EXPECT_EQ(c->inputs, inputs);
}

TEST(ChallengeFile, what_is_left_out_takes_its_default) {
    const files::TResult<sim::TChallenge> c = read("zolvane-challenge 1\nmust-end\n");
    ASSERT_TRUE(c) << c.error();
    EXPECT_EQ(c->timeMs, 60000);
    EXPECT_EQ(c->floor, sim::TFloor{}) << "the empty floor, the robot at 0 0 facing up";
    EXPECT_TRUE(c->name.empty());
    EXPECT_TRUE(c->text.empty());
    EXPECT_TRUE(c->inputs.empty());
}

class ChallengeFloorFile : public testsupport::ScratchFolder {};

TEST_F(ChallengeFloorFile, the_floor_file_is_found_beside_the_challenge_and_added_to) {
    std::filesystem::create_directories(m_dir / "floors");
    writeBytes(path("floors/room.floor"), "zolvane-floor 1\nname Room\nstart 5 5 0\n"
                                          "wall 0 0 100 0\nbox 1 1 2 2\n");
    writeBytes(path("task.challenge"), "zolvane-challenge 1\nfloor floors/room.floor\n"
                                       "box 50 50 10 10\nstart 1 2 90\ngoal 0 0 10 10\n");
    const files::TResult<sim::TChallenge> c = sim::LoadChallenge(path("task.challenge"));
    ASSERT_TRUE(c) << c.error();
    EXPECT_EQ(c->name, "task") << "no name: the file's";
    EXPECT_EQ(c->floorFile, "floors/room.floor");
    EXPECT_EQ(c->floor.name, "Room");
    EXPECT_EQ(c->floor.walls.size(), 1u);
    EXPECT_EQ(c->floor.boxes, (std::vector<sim::TBox>{{{1, 1}, 2, 2}, {{50, 50}, 10, 10}}));
    EXPECT_EQ(c->floor.start, (sim::TPoint{1, 2})) << "the challenge's start over the floor's";
    EXPECT_EQ(c->floor.startHeading, 90);
}

TEST_F(ChallengeFloorFile, a_missing_floor_file_is_refused_with_its_line_and_name) {
    writeBytes(path("task.challenge"), "zolvane-challenge 1\n\nfloor gone.floor\nmust-end\n");
    const files::TResult<sim::TChallenge> c = sim::LoadChallenge(path("task.challenge"));
    ASSERT_FALSE(c);
    EXPECT_EQ(c.error(), "Challenge \"" + path("task.challenge") +
                             "\", line 3: the floor file cannot be read: Cannot open file \"" +
                             path("gone.floor") + "\". No such file or directory");
}

TEST_F(ChallengeFloorFile, a_bad_floor_file_is_refused_on_the_challenge_s_line) {
    writeBytes(path("bad.floor"), "zolvane-floor 1\nbox 0 0 0 0\n");
    writeBytes(path("task.challenge"), "zolvane-challenge 1\nfloor bad.floor\nmust-end\n");
    const files::TResult<sim::TChallenge> c = sim::LoadChallenge(path("task.challenge"));
    ASSERT_FALSE(c);
    EXPECT_EQ(c.error(), "Challenge \"" + path("task.challenge") +
                             "\", line 2: the floor file cannot be read: Floor \"" +
                             path("bad.floor") +
                             "\", line 2: a box's width and height must be 1 or more");
}

struct TRefusal {
    const char* what;
    std::string text;
    std::string message;
};

class ChallengeRefusal : public testing::TestWithParam<TRefusal> {};

TEST_P(ChallengeRefusal, names_the_line_and_what_is_wrong) {
    const files::TResult<sim::TChallenge> c = read(GetParam().text);
    ASSERT_FALSE(c) << GetParam().what;
    EXPECT_EQ(c.error(), GetParam().message) << GetParam().what;
}

const TRefusal kRefusals[] = {
    {"empty", "",
     "an empty text is not a challenge: a challenge file begins with "
     "\"zolvane-challenge 1\""},
    {"only comments", "# nothing\n\n",
     "an empty text is not a challenge: a challenge file "
     "begins with \"zolvane-challenge 1\""},
    {"a floor file's header", "zolvane-floor 1\n",
     "line 1: a challenge file begins with \"zolvane-challenge 1\", not \"zolvane-floor 1\""},
    {"another version", "\nzolvane-challenge 2\n",
     "line 2: challenge format version \"2\" is not known (this program reads version 1)"},
    {"unknown statement", "zolvane-challenge 1\nmust-end\ngaol 0 0 1 1\n",
     "line 3: unknown statement \"gaol\" (expected name, text, floor, start, time, goal, "
     "reach, visit, avoid, no-touch, must-end, set or a floor item: area, line, wall, box)"},
    {"control bytes and a long word are cut and escaped",
     "zolvane-challenge 1\nab\x01\x1b"
     "cdefghijklmnopqrstuvwxyz0123\n",
     "line 2: unknown statement \"ab\\x01\\x1Bcdefghijklmnopqrstuv...\" (expected name, text, "
     "floor, start, time, goal, reach, visit, avoid, no-touch, must-end, set or a floor item: "
     "area, line, wall, box)"},
    {"a bad number", "zolvane-challenge 1\ngoal 0 0 1x 5\n",
     "line 2: \"1x\" is not a whole number from -1000000 to 1000000"},
    {"a number too large", "zolvane-challenge 1\nvisit 0 0 5 1000001\n",
     "line 2: \"1000001\" is not a whole number from -1000000 to 1000000"},
    {"a plus sign", "zolvane-challenge 1\navoid +1 0 5 5\n",
     "line 2: \"+1\" is not a whole number from -1000000 to 1000000"},
    {"too few corners", "zolvane-challenge 1\nreach 0 0 5\n",
     "line 2: expected reach X1 Y1 X2 Y2: two opposite corners"},
    {"no width", "zolvane-challenge 1\ngoal 5 0 5 10\n",
     "line 2: the rectangle has no area: its corners must differ in both X and Y"},
    {"no height", "zolvane-challenge 1\navoid 0 7 10 7\n",
     "line 2: the rectangle has no area: its corners must differ in both X and Y"},
    {"time zero", "zolvane-challenge 1\ntime 0\n",
     "line 2: expected time MS with MS a whole number of milliseconds from 1 to 600000"},
    {"time too long", "zolvane-challenge 1\ntime 600001\n",
     "line 2: expected time MS with MS a whole number of milliseconds from 1 to 600000"},
    {"time twice", "zolvane-challenge 1\ntime 5\ntime 6\n", "line 3: time is given twice"},
    {"name twice", "zolvane-challenge 1\nname a\nname b\n", "line 3: name is given twice"},
    {"name empty", "zolvane-challenge 1\nname # none\n", "line 2: expected name TEXT"},
    {"no-touch twice", "zolvane-challenge 1\nno-touch\nno-touch\n",
     "line 3: no-touch is given twice"},
    {"must-end with more", "zolvane-challenge 1\nmust-end now\n",
     "line 2: must-end takes nothing after it, not \"now\""},
    {"floor without a file", "zolvane-challenge 1\nfloor\n", "line 2: expected floor FILE"},
    {"floor file unknown", "zolvane-challenge 1\nfloor x.floor\n",
     "line 2: the floor file cannot be read: no file \"x.floor\" here"},
    {"set an unknown input", "zolvane-challenge 1\nset PC9=1\n",
     "line 2: expected set NAME=VALUE with NAME one of PC0 to PC4, MIC, ADC0 to ADC7 or PINA "
     "to PIND, not \"PC9=1\""},
    {"set without a value", "zolvane-challenge 1\nset PC0 1\n",
     "line 2: expected set NAME=VALUE with NAME one of PC0 to PC4, MIC, ADC0 to ADC7 or PINA "
     "to PIND, not \"PC0 1\""},
    {"set out of range", "zolvane-challenge 1\nset ADC0=256\n",
     "line 2: ADC0 takes a whole number from 0 to 255, not \"256\""},
    {"set a digital input to 2", "zolvane-challenge 1\nset PC3=2\n",
     "line 2: PC3 takes a whole number from 0 to 1, not \"2\""},
    {"set twice", "zolvane-challenge 1\nset MIC=1\nset MIC=0\n", "line 3: MIC is set twice"},
    {"a bad floor item, on the challenge's line", "\nzolvane-challenge 1\nmust-end\nbox 0 0 0 5\n",
     "line 4: a box's width and height must be 1 or more"},
    {"a start heading out of range", "zolvane-challenge 1\nmust-end\nstart 0 0 360\n",
     "line 3: the start heading must lie from 0 to 359 degrees"},
    {"start twice", "zolvane-challenge 1\nstart 0 0 0\nmust-end\nstart 1 1 1\n",
     "line 4: start is given twice"},
    {"no rule", "zolvane-challenge 1\nname Nothing to do\n",
     "the challenge sets no rule: write at least one of goal, reach, visit, avoid, no-touch or "
     "must-end"},
};

INSTANTIATE_TEST_SUITE_P(Lines, ChallengeRefusal, testing::ValuesIn(kRefusals));

TEST(ChallengeExcerpt, is_short_escapes_control_bytes_and_keeps_characters_whole) {
    EXPECT_EQ(sim::Excerpt("goal"), "goal");
    EXPECT_EQ(sim::Excerpt("a\tb\x7f"), "a\\x09b\\x7F");
    EXPECT_EQ(sim::Excerpt(std::string(24, 'x')), std::string(24, 'x'));
    EXPECT_EQ(sim::Excerpt(std::string(25, 'x')), std::string(24, 'x') + "...");
    // "é" is two bytes: the cut falls before it rather than in its middle.
    EXPECT_EQ(sim::Excerpt(std::string(23, 'x') + "\xc3\xa9" + "yz"), std::string(23, 'x') + "...");
}

} // namespace
