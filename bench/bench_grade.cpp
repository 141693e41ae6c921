// Grading a class: thirty charts of 100 blocks each opened, checked, generated and run on a
// challenge (the aim: under a second for the thirty). Each chart follows the line of the
// bundled "once round" challenge with its sensors and never ends, so every run takes the
// challenge's whole minute of simulated time; the second case is the maze's, where each run
// stops at the wall it touches.
#include "sim/Grading.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kCharts = 30;
constexpr int kBlocks = 100;

std::string block(int type, const std::vector<std::pair<std::string, std::string>>& children) {
    std::string text = "    <CtrlNode type=\"" + std::to_string(type) + "\">\r\n";
    for (const auto& [name, value] : children)
        text += "      <" + name + ">" + value + "</" + name + ">\r\n";
    return text + "    </CtrlNode>\r\n";
}

// A line follower of kBlocks blocks: it reads PC0 and PC2 and steers, and counts in a long run
// of expressions each round.
std::string lineFollower(int pupil) {
    std::vector<std::string> blocks{
        block(11, {{"label", "follow"}}),
        block(21, {{"var", "0"}, {"index", "0"}}),
        block(21, {{"var", "1"}, {"index", "2"}}),
        block(13, {{"condition", "A=1"}, {"label", "go left"}}),
        block(13, {{"condition", "B=1"}, {"label", "go right"}}),
        block(3, {{"motorL", "150"}, {"motorR", "150"}}),
        block(12, {{"label", "count"}}),
        block(11, {{"label", "go left"}}),
        block(3, {{"motorL", "30"}, {"motorR", "150"}}),
        block(12, {{"label", "count"}}),
        block(11, {{"label", "go right"}}),
        block(3, {{"motorL", "150"}, {"motorR", "30"}}),
        block(11, {{"label", "count"}}),
    };
    while (blocks.size() < kBlocks - 2)
        blocks.push_back(
            block(20, {{"command", "C=C+" + std::to_string(pupil % 7 + blocks.size() % 3)}}));
    blocks.push_back(block(12, {{"label", "follow"}}));
    blocks.push_back(block(14, {}));
    std::string text = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<KELMORAX>\r\n";
    for (const std::string& b : blocks)
        text += "  <record>\r\n" + b + "  </record>\r\n";
    return text + "</KELMORAX>\r\n";
}

class TClass {
public:
    TClass() {
        m_folder = fs::temp_directory_path() / ("zolvane-bench-grade-" + std::to_string(getpid()));
        fs::create_directories(m_folder);
        for (int pupil = 0; pupil < kCharts; ++pupil)
            std::ofstream(m_folder / ("pupil" + std::to_string(100 + pupil) + ".lcs"),
                          std::ios::binary)
                << lineFollower(pupil);
    }
    ~TClass() { fs::remove_all(m_folder); }
    std::string folder() const { return m_folder.string(); }

private:
    fs::path m_folder;
};

void gradeClass(benchmark::State& state, const char* challengeName, bool passing) {
    const files::TResult<sim::TChallenge> challenge = sim::LoadChallenge(
        std::string(ZOLVANE_ASSETS) + "/examples/challenges/" + challengeName + ".challenge");
    if (!challenge) {
        state.SkipWithError(challenge.error().c_str());
        return;
    }
    const TClass pupils;
    std::int64_t simulatedUs = 0;
    for (auto _ : state) {
        const files::TResult<std::vector<std::string>> charts =
            sim::ChartsInFolder(pupils.folder());
        std::string csv = sim::GradeCsvHeader();
        for (const std::string& chart : *charts) {
            const sim::TGrade grade = sim::GradeChart(*challenge, chart);
            if (grade.verdict.passed != passing || grade.verdict.fault == sim::TFault::Unreadable ||
                grade.verdict.fault == sim::TFault::ProgramErrors)
                state.SkipWithError(sim::GradeCsvRow(grade).c_str());
            simulatedUs += grade.verdict.timeUs;
            csv += sim::GradeCsvRow(grade);
        }
        benchmark::DoNotOptimize(csv);
    }
    state.counters["simulated s/s"] =
        benchmark::Counter(static_cast<double>(simulatedUs) / 1e6, benchmark::Counter::kIsRate);
}

void BM_ThirtyChartsAMinuteEachOnTheLineTrack(benchmark::State& state) {
    gradeClass(state, "line-once-round", false);
}
BENCHMARK(BM_ThirtyChartsAMinuteEachOnTheLineTrack)->Unit(benchmark::kMillisecond);

void BM_ThirtyChartsInTheMaze(benchmark::State& state) {
    gradeClass(state, "maze", false);
}
BENCHMARK(BM_ThirtyChartsInTheMaze)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
