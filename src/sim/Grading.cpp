#include "sim/Grading.h"

#include "chart/ChartFile.h"
#include "check/Check.h"
#include "files/Files.h"
#include "program/ChartListing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace sim {

namespace {

namespace fs = std::filesystem;

template <class... Values> files::TMessage say(const char* wording, Values&&... values) {
    return files::Say("sim", wording, std::forward<Values>(values)...);
}

TVerdict failedBeforeRunning(TFault fault, files::TMessage reason) {
    return {false, 0, fault, std::move(reason), std::nullopt, std::nullopt};
}

std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
}

} // namespace

TVerdict GradeListing(const TChallenge& challenge, const std::vector<std::string>& lines,
                      const TRobotModel& model) {
    TSimulator simulator(model);
    TJudge judge(challenge);
    judge.prepare(simulator);
    simulator.load(lines);
    judge.start(simulator);
    judge.run(simulator);
    return *judge.verdict();
}

TGrade GradeChart(const TChallenge& challenge, const std::string& chartFile,
                  const TRobotModel& model) {
    TGrade grade{chartFile, {}};
    const auto unreadable = [](files::TMessage why) {
        return failedBeforeRunning(
            TFault::Unreadable,
            say(ZV_TRANSLATABLE("sim", "cannot read the chart: %1"), std::move(why)));
    };
    // As the editor's open dialog, chart files only.
    if (!TChartFile::HasChartExtension(chartFile)) {
        grade.verdict = unreadable(say(ZV_TRANSLATABLE("sim", "it is not a chart file (.lcs)")));
        return grade;
    }
    const files::TResult<TOpenedChart> opened = openChart(chartFile);
    if (!opened) {
        grade.verdict = unreadable(opened.errorMessage());
        return grade;
    }
    const std::vector<program::BlockSource> blocks = program::chartBlocks(*opened->chart);
    const std::vector<check::TFinding> findings = check::CheckProgram(blocks);
    const auto error = std::find_if(findings.begin(), findings.end(), [](const auto& finding) {
        return finding.severity == check::TSeverity::Error;
    });
    if (error != findings.end()) {
        grade.verdict =
            failedBeforeRunning(TFault::ProgramErrors,
                                say(ZV_TRANSLATABLE("sim", "the program has errors: block %1: %2"),
                                    error->block, error->message));
        return grade;
    }
    const program::ListingResult listing = program::generateListing(blocks);
    if (!listing.ok()) {
        grade.verdict = failedBeforeRunning(
            TFault::ProgramErrors,
            say(ZV_TRANSLATABLE("sim", "the program has errors: %1"), *listing.error));
        return grade;
    }
    grade.verdict = GradeListing(challenge, listing.lines, model);
    return grade;
}

files::TResult<std::vector<std::string>> ChartsInFolder(const std::string& folder) {
    std::error_code ec;
    fs::directory_iterator entries(folder, ec);
    if (ec)
        return files::Error(
            files::FileError("open", folder, files::SystemReasonMessage(ec.value())));
    std::vector<std::string> charts;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        std::error_code typeError;
        if (TChartFile::HasChartExtension(name) && !entry.is_directory(typeError))
            charts.push_back((fs::path(folder) / name).string());
    }
    std::sort(charts.begin(), charts.end());
    return charts;
}

std::string GradeCsvHeader() {
    return "chart,result,time_ms,reason\n";
}

std::string GradeCsvRow(const TGrade& grade) {
    return csvField(grade.chart) + (grade.verdict.passed ? ",pass," : ",fail,") +
           std::to_string(grade.verdict.timeUs / 1000) + "," + csvField(ReasonText(grade.verdict)) +
           "\n";
}

} // namespace sim
