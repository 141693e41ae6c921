// The settings file is the user's: whatever turns up under its name is looked at without
// waiting on it or reading it without end, and what could hang the start or fill the memory is
// set aside beside it.
#include "recovery/OwnFiles.h"

#include "../support/ScratchFolder.h"
#include "files/Files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct TTextCase {
    const char* name;
    std::string text;
    const char* problem; // empty: fit to be read
};

std::ostream& operator<<(std::ostream& os, const TTextCase& c) {
    return os << c.name;
}

class SettingsText : public testing::TestWithParam<TTextCase> {};

TEST_P(SettingsText, IsFitOrSaysWhyNot) {
    const std::optional<files::TMessage> problem = recovery::SettingsTextProblem(GetParam().text);
    EXPECT_EQ(problem ? problem->English() : std::string(), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SettingsText,
    testing::Values(
        TTextCase{"empty", "", ""},
        TTextCase{"settings", "[view]\r\nzoom=1.25\n[recent]\ncharts=/home/a.lcs\t\n", ""},
        TTextCase{"utf8", "[files]\nlastFolder=/home/\xE5\xAD\xA6\xE7\x94\x9F\n", ""},
        TTextCase{"nul", std::string("[view]\nzoom=1\0", 14), "it holds binary bytes (byte 14)"},
        TTextCase{"escape", "a\x1B[2J", "it holds binary bytes (byte 2)"},
        TTextCase{"stray_byte", "ab\xFF", "it is not UTF-8 text (byte 3)"},
        TTextCase{"cut_character", "ab\xE5\xAD", "it is not UTF-8 text (byte 3)"},
        TTextCase{"overlong", "\xC0\xAF", "it is not UTF-8 text (byte 1)"},
        TTextCase{"surrogate", "\xED\xA0\x80", "it is not UTF-8 text (byte 1)"},
        TTextCase{"too_large", std::string(recovery::kMostSettingsBytes + 1, 'x'),
                  "it is larger than 1048576 bytes"}),
    [](const testing::TestParamInfo<TTextCase>& info) { return std::string(info.param.name); });

class SettingsFile : public testsupport::ScratchFolder {};

// Each kind of entry under the settings file's name, looked at in bounded time; the unfit ones
// are set aside (a link itself, never what it leads to), the fit ones left as they are.
TEST_F(SettingsFile, WhatCouldHangOrFillTheStartIsSetAsideBesideIt) {
    const std::string good = path("good.conf");
    writeBytes(good, "[view]\nzoom=2\n");
    const std::string linkToGood = path("link-to-good.conf");
    fs::create_symlink(good, linkToGood);
    const std::string pipe = path("pipe.conf");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string zero = path("zero.conf");
    fs::create_symlink("/dev/zero", zero);
    const std::string folder = path("folder.conf");
    fs::create_directory(folder);
    const std::string huge = path("huge.conf");
    writeBytes(huge, "");
    fs::resize_file(huge, 5ull << 30); // sparse: five gigabytes of size, nothing on the disk
    const std::string binary = path("binary.conf");
    writeBytes(binary, std::string("\x7F"
                                   "ELF\x02\x01\x01\0\0\0",
                                   10));

    EXPECT_FALSE(recovery::SettingsFileProblem(path("missing.conf")));
    EXPECT_FALSE(recovery::SettingsFileProblem(good));
    EXPECT_FALSE(recovery::SettingsFileProblem(linkToGood));
    for (const std::string& unfit : {pipe, zero, folder, huge, binary}) {
        const std::optional<files::TMessage> problem = recovery::SettingsFileProblem(unfit);
        ASSERT_TRUE(problem) << unfit;
        const files::TResult<std::string> moved = recovery::SetAsideBeside(unfit);
        ASSERT_TRUE(moved) << moved.error();
        EXPECT_EQ(*moved, unfit + ".set-aside");
        EXPECT_TRUE(files::IsMissing(unfit)) << unfit;
    }
    EXPECT_TRUE(fs::is_symlink(zero + ".set-aside"));
    EXPECT_TRUE(fs::is_fifo(pipe + ".set-aside"));
    // A second one of the same name goes beside the first.
    writeBytes(binary, std::string("\0", 1));
    const files::TResult<std::string> second = recovery::SetAsideBeside(binary);
    ASSERT_TRUE(second) << second.error();
    EXPECT_EQ(*second, binary + ".set-aside.2");
    EXPECT_EQ(bytesOf(good), "[view]\nzoom=2\n");
}

// A file the user may not read is set aside too (the superuser reads everything: not there).
TEST_F(SettingsFile, AnUnreadableFileIsUnfit) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file";
    const std::string locked = path("locked.conf");
    writeBytes(locked, "[view]\n");
    fs::permissions(locked, fs::perms::none);
    EXPECT_TRUE(recovery::SettingsFileProblem(locked));
}

} // namespace
