// Where the file dialogs start and which name the save dialog offers: the folder last used, else
// the user's documents folder where it exists, else the home folder; the chart's name or
// "untitled", never a folder's name.
#include "platform/prompts/QtPrompts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A home folder of the test's own, with or without a documents folder in it; the user's
// settings of the run's own (main sets the data and settings folders).
class FileDialogsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        QSettings().remove("files/lastFolder");
    }
    void TearDown() override {
        qputenv("HOME", m_oldHome);
        QSettings().remove("files/lastFolder");
    }

    // Shows the save dialog of `prompts` for `kind` and closes it at once; what it offered.
    struct Offer {
        QString folder;
        QString name;
    };
    Offer offered(platform::TQtPrompts& prompts, files::TPrompts::FileKind kind) {
        Offer offer;
        prompts.setDialogHook([&offer](QFileDialog& dialog) {
            QTimer::singleShot(0, &dialog, [&offer, &dialog] {
                offer.folder = dialog.directory().absolutePath();
                if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit"))
                    offer.name = name->text();
                dialog.reject();
            });
        });
        EXPECT_FALSE(prompts.saveFileName(kind).has_value());
        return offer;
    }

    QTemporaryDir home;
    QWidget window;

private:
    QByteArray m_oldHome;
};

TEST_F(FileDialogsTest, WithoutADocumentsFolderTheyStartAtHomeAndOfferNoFoldersName) {
    ASSERT_FALSE(QDir(home.filePath("Documents")).exists());
    EXPECT_EQ(platform::TQtPrompts::startFolder(), QDir(home.path()).absolutePath());
    platform::TQtPrompts prompts(&window);
    const auto offer = offered(prompts, files::TPrompts::FileKind::Chart);
    EXPECT_EQ(offer.folder, QDir(home.path()).absolutePath());
    EXPECT_EQ(offer.name, "untitled.lcs");
}

TEST_F(FileDialogsTest, TheDocumentsFolderWhereItExistsThenTheFolderLastUsed) {
    ASSERT_TRUE(QDir(home.path()).mkdir("Documents"));
    const QString documents = QDir(home.filePath("Documents")).absolutePath();
    EXPECT_EQ(platform::TQtPrompts::startFolder(), documents);

    const QString lessons = QDir(home.path()).absoluteFilePath("lessons");
    ASSERT_TRUE(QDir(home.path()).mkdir("lessons"));
    QSettings().setValue("files/lastFolder", lessons);
    EXPECT_EQ(platform::TQtPrompts::startFolder(), lessons);
    platform::TQtPrompts prompts(&window);
    EXPECT_EQ(offered(prompts, files::TPrompts::FileKind::ProgramText).folder, lessons);

    // A folder last used that is gone: the documents again, never the program's own folder.
    ASSERT_TRUE(QDir(lessons).removeRecursively());
    EXPECT_EQ(platform::TQtPrompts::startFolder(), documents);
    EXPECT_NE(platform::TQtPrompts::startFolder(), QCoreApplication::applicationDirPath());
}

TEST_F(FileDialogsTest, TheNameOfferedIsTheChartsWithTheExtensionOfTheKind) {
    platform::TQtPrompts prompts(&window);
    QString chart = "lesson";
    prompts.setProposedName([&chart] { return chart; });
    EXPECT_EQ(offered(prompts, files::TPrompts::FileKind::Chart).name, "lesson.lcs");
    EXPECT_EQ(offered(prompts, files::TPrompts::FileKind::ProgramText).name, "lesson.txt");
    EXPECT_EQ(offered(prompts, files::TPrompts::FileKind::Picture).name, "lesson.png");
    chart.clear(); // a chart without a name
    EXPECT_EQ(offered(prompts, files::TPrompts::FileKind::Chart).name, "untitled.lcs");
}

} // namespace
