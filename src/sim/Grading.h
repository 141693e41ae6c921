#pragma once

// A class graded at once: each pupil's chart opened as the editor opens it, its listing
// generated and checked, and run on the challenge (Judge.h). What `zolvane grade` prints and
// the editor's Class results window shows.

#include "files/Result.h"
#include "sim/Challenge.h"
#include "sim/Judge.h"
#include "sim/RobotModel.h"

#include <string>
#include <vector>

namespace sim {

struct TGrade {
    std::string chart; // the chart's file name, as given
    TVerdict verdict;  // for a chart that cannot be read or has errors: a fail at 0 ms
};

// Grades the program of a listing.
TVerdict GradeListing(const TChallenge& challenge, const std::vector<std::string>& lines,
                      const TRobotModel& model = DefaultRobotModel());
// Grades the chart file: "cannot read the chart: ..." when it cannot be opened, "the program has
// errors: block N: ..." when the program check finds an error (the program does not run).
TGrade GradeChart(const TChallenge& challenge, const std::string& chartFile,
                  const TRobotModel& model = DefaultRobotModel());

// The chart files (.lcs) of a folder, not of its subfolders, sorted by name.
files::TResult<std::vector<std::string>> ChartsInFolder(const std::string& folder);

// The CSV of the grades: a header "chart,result,time_ms,reason", then a row a grade
// ("pass" or "fail", the time in whole milliseconds, the reason in English); lines end with LF,
// and a field holding a comma, a double quote or a line break is quoted.
std::string GradeCsvHeader();
std::string GradeCsvRow(const TGrade& grade);

} // namespace sim
