// zolvane grade [--out FILE.csv] CHALLENGE CHART.lcs|FOLDER ...: each chart (a folder: every
// .lcs in it, sorted by name) opened as the editor opens it, its listing generated and run on
// the challenge, and one CSV row a chart in the order given: "chart,result,time_ms,reason"
// (Grading.h). A chart that cannot be read or whose program has errors fails its row, and
// grading goes on. Exit 0 when every chart passes, 1 when any fails (or a folder holds no
// chart), 2 on wrong usage or a challenge that cannot be read.
//
// --out FILE.csv writes the rows to the file instead, replaced whole once every chart is graded.
#include "cli/Commands.h"
#include "files/Files.h"
#include "sim/Grading.h"

#include <filesystem>
#include <iostream>

namespace cli {

namespace {

int usage(const std::string& message) {
    std::cerr << "zolvane: grade: " << message << '\n';
    return kUsageError;
}

} // namespace

int runGrade(const Args& args) {
    std::string out;
    bool outGiven = false;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out") {
            if (outGiven)
                return usage("--out is given twice");
            if (i + 1 >= args.size() || args[i + 1].empty())
                return usage("--out takes a file name");
            outGiven = true;
            out = args[++i];
        } else if (args[i].starts_with("--") || args[i].empty()) {
            return usage("unknown option \"" + args[i] + "\"");
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() < 2)
        return usage("takes a challenge file and at least one chart or folder");

    const files::TResult<sim::TChallenge> challenge = sim::LoadChallenge(positional.front());
    if (!challenge) {
        std::cerr << "zolvane: grade: " << challenge.error() << '\n';
        return kUnusableInput;
    }

    std::string csv;
    const auto emit = [&](const std::string& text) {
        if (outGiven) {
            csv += text;
        } else {
            std::cout << text;
            std::cout.flush();
        }
    };
    emit(sim::GradeCsvHeader());
    bool allPassed = true;
    const auto grade = [&](const std::string& chart) {
        const sim::TGrade graded = sim::GradeChart(*challenge, chart);
        allPassed = allPassed && graded.verdict.passed;
        emit(sim::GradeCsvRow(graded));
    };
    for (std::size_t i = 1; i < positional.size(); ++i) {
        const std::string& given = positional[i];
        std::error_code ec;
        if (!std::filesystem::is_directory(given, ec)) {
            grade(given);
            continue;
        }
        const files::TResult<std::vector<std::string>> charts = sim::ChartsInFolder(given);
        if (!charts) {
            grade(given); // fails its row, saying why
            continue;
        }
        if (charts->empty()) {
            std::cerr << "zolvane: grade: the folder \"" << given << "\" holds no chart (.lcs)\n";
            allPassed = false;
        }
        for (const std::string& chart : *charts)
            grade(chart);
    }
    if (outGiven) {
        if (files::TStatus written = files::ReplaceFile(out, csv); !written)
            return fail(written.error());
    } else if (!std::cout) {
        return fail("grade: cannot write the output");
    }
    return allPassed ? kSuccess : kFailure;
}

} // namespace cli
