#include "platform/recovery/RecoveryFolder.h"

#include "platform/recovery/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The autosaves belong with the user's data: a cache or temporary folder may be emptied by the
// system, and a crash is exactly when they are needed.
TEST(RecoveryFolder, IsTheRecoveryFolderInTheUsersDataForTheApplication) {
    ::setenv("XDG_DATA_HOME", "/tmp/zolvane-data-home", 1);
    ::setenv("XDG_CACHE_HOME", "/tmp/zolvane-cache-home", 1);
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("zolvane-flowchart"));
    const files::TResult<std::string> folder = platform::RecoveryFolder();
    ASSERT_TRUE(folder.ok()) << folder.error();
    EXPECT_EQ(*folder, "/tmp/zolvane-data-home/zolvane-flowchart/recovery");
}

// Before anything reads the settings, a pipe or binary bytes under the settings files' names
// are set aside and named; the settings then read and write as for a first start, in bounded
// time (a pipe read as the settings would wait for ever).
TEST(SettingsFiles, UnfitSettingsFilesAreSetAsideBeforeTheyAreRead) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ::setenv("XDG_CONFIG_HOME", home.path().toLocal8Bit().constData(), 1);
    QCoreApplication::setOrganizationName(QStringLiteral("ZOLVANE"));
    QCoreApplication::setApplicationName(QStringLiteral("zolvane-flowchart"));
    const QStringList names = platform::SettingsFiles();
    ASSERT_EQ(names, QStringList({home.path() + "/ZOLVANE/zolvane-flowchart.conf",
                                  home.path() + "/ZOLVANE.conf"}));
    ASSERT_TRUE(QDir().mkpath(home.path() + "/ZOLVANE"));
    ASSERT_EQ(::mkfifo(names[0].toLocal8Bit().constData(), 0600), 0);
    QFile binary(names[1]);
    ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
    binary.write(QByteArray("\0\x01\xFFzoom=3", 10));
    binary.close();

    const std::vector<platform::TSettingsSetAside> found = platform::GuardSettingsFiles();
    ASSERT_EQ(found.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(found[i].file, names[static_cast<int>(i)]);
        EXPECT_EQ(found[i].movedTo, names[static_cast<int>(i)] + ".set-aside");
        EXPECT_TRUE(QFileInfo::exists(found[i].movedTo));
        EXPECT_FALSE(QFileInfo::exists(names[static_cast<int>(i)]));
        const QString sentence = platform::SetAsideSentence(found[i]);
        EXPECT_TRUE(sentence.contains(found[i].file) && sentence.contains(found[i].movedTo))
            << sentence.toStdString();
    }
    {
        QSettings settings;
        EXPECT_EQ(settings.value("view/zoom", 1.0).toDouble(), 1.0);
        settings.setValue("view/zoom", 2.0);
    }
    EXPECT_EQ(QSettings().value("view/zoom").toDouble(), 2.0);
    // Named once: the next start finds nothing to set aside.
    EXPECT_TRUE(platform::GuardSettingsFiles().empty());
}

} // namespace
