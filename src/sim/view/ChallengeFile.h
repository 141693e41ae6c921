#pragma once

// Challenge files for the windows: a file on the disk as the core reads it, or one of the
// bundled challenges in the program's resources (":/..."), whose floor files are resources too.

#ifndef Q_MOC_RUN
#include "sim/Challenge.h"
#endif

#include <QString>

namespace simview {

// Reads the challenge file; the error names the file and the line.
files::TResult<sim::TChallenge> LoadChallengeFile(const QString& fileName);

// A bundled challenge: its resource and its title, easy to hard.
struct TBundledChallenge {
    const char* name; // the file's name without ".challenge"
    const char* title;
};
const std::vector<TBundledChallenge>& BundledChallenges();
QString BundledChallengeFile(const TBundledChallenge& challenge);
// The chart that passes it, beside it.
QString BundledChallengeChart(const TBundledChallenge& challenge);

} // namespace simview
