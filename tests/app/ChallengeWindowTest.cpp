// Challenges in the main window: File > Open Challenge, the bundled challenges and Class
// Results; a challenge opened shows its task and areas, a run of the chart is judged and the
// verdict read in words and on the floor; a folder of charts graded in the Class results table,
// and a double click opens a chart.
#include "WindowFixture.h"
#include "sim/view/ClassResults.h"
#include "sim/view/FloorView.h"
#include "sim/view/SimulatorPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <filesystem>

namespace {

const std::string kChallenges =
    std::string(ZOLVANE_FIXTURES) + "/../../assets/examples/challenges/";

class ChallengeWindowTest : public WindowTest {
protected:
    TSimulatorPanel* panel() const { return window->findChild<TSimulatorPanel*>(); }
    QString label(const char* name) const { return panel()->findChild<QLabel*>(name)->text(); }
    // Opens the chart, generates its listing and runs it as fast as possible to the verdict.
    void runChart(const std::string& chart) {
        ASSERT_TRUE(window->openChartFile(chart)) << chart;
        window->speedButton(7)->click(); // Generate
        auto* speed = panel()->findChild<QComboBox*>("SimSpeedList");
        speed->setCurrentIndex(speed->count() - 1); // as fast as possible
        panel()->findChild<QPushButton*>("SimRunButton")->click();
        for (int i = 0; i < 500 && panel()->running(); ++i)
            QTest::qWait(10);
        ASSERT_FALSE(panel()->running());
    }
};

TEST_F(ChallengeWindowTest, TheFileMenuOpensChallengesAndClassResults) {
    auto* file = window->findChild<QMenu*>("FileMenu");
    ASSERT_NE(file, nullptr);
    auto* open = window->findChild<QAction*>("OpenChallengeAction");
    auto* results = window->findChild<QAction*>("ClassResultsAction");
    auto* bundled = window->findChild<QMenu*>("ChallengesMenu");
    ASSERT_TRUE(open && results && bundled);
    EXPECT_TRUE(file->actions().contains(open));
    EXPECT_TRUE(file->actions().contains(results));
    EXPECT_TRUE(file->actions().contains(bundled->menuAction()));
    QStringList titles;
    for (QAction* action : bundled->actions())
        if (!action->menu() && !action->isSeparator())
            titles << action->text();
    EXPECT_EQ(titles,
              (QStringList{"1. Drive to the box", "2. Square dance", "3. Once round the line",
                           "4. Stop before the wall", "5. Through the maze"}));
}

TEST_F(ChallengeWindowTest, ABundledChallengeIsShownAndARunIsJudgedPassed) {
    window->findChild<QAction*>("Challenge_drive-to-box")->trigger();
    ASSERT_TRUE(panel()->isVisible());
    ASSERT_NE(panel()->judge(), nullptr);
    EXPECT_TRUE(label("SimChallengeLabel").contains("Drive to the box"));
    EXPECT_TRUE(label("SimChallengeLabel").contains("stop in front of the box"));
    EXPECT_EQ(panel()->findChild<QComboBox*>("SimFloorList")->currentText(),
              "Challenge: Drive to the box");
    ASSERT_EQ(panel()->floorView()->marks().size(), 1u);
    EXPECT_EQ(panel()->floorView()->marks()[0].label, "Goal");
    EXPECT_EQ(panel()->floorView()->marks()[0].mm, QRectF(QPointF(-150, 100), QPointF(150, 225)));
    EXPECT_FALSE(panel()->floorEditable()) << "the challenge's floor is not for editing";

    runChart(kChallenges + "drive-to-box.lcs");
    EXPECT_TRUE(label("SimVerdictLabel").startsWith("Passed!"))
        << label("SimVerdictLabel").toStdString();
    EXPECT_TRUE(panel()->floorView()->marks()[0].strong) << "the goal reached is drawn fuller";
}

TEST_F(ChallengeWindowTest, AFailedRunSaysWhichRuleBrokeAndWhenAndMarksWhere) {
    ASSERT_TRUE(
        window->openChallenge(QString::fromStdString(kChallenges + "drive-to-box.challenge")));
    runChart(kChallenges + "maze.lcs"); // FD 900 drives into the box
    EXPECT_EQ(label("SimVerdictLabel"), "Not passed: touched a box at 4130 ms.");
    EXPECT_NEAR(panel()->simulator().timeUs(), 4'130'000, 0) << "the run stopped there";
    const auto& marks = panel()->floorView()->marks();
    ASSERT_EQ(marks.back().shape, TFloorMark::TShape::Spot);
    EXPECT_EQ(marks.back().mm.center(), QPointF(0, 300)) << "where the box was touched";
    EXPECT_EQ(marks.back().label, "4.13 s");
}

TEST_F(ChallengeWindowTest, AChallengeThatCannotBeReadIsSaidAndNothingChanges) {
    EXPECT_FALSE(window->openChallenge(QString::fromStdString(kChallenges + "no-such.challenge")));
    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_NE(prompts->errors[0].find("The challenge could not be opened."), std::string::npos);
    EXPECT_NE(prompts->errors[0].find("no-such.challenge"), std::string::npos);
    EXPECT_EQ(panel()->judge(), nullptr);
}

TEST_F(ChallengeWindowTest, PuttingTheChallengeAwayGivesTheFloorsBack) {
    auto* floors = panel()->findChild<QComboBox*>("SimFloorList");
    const int count = floors->count();
    window->findChild<QAction*>("Challenge_maze")->trigger();
    EXPECT_EQ(floors->count(), count + 1);
    panel()->findChild<QToolButton*>("SimChallengeClose")->click();
    EXPECT_EQ(panel()->judge(), nullptr);
    EXPECT_EQ(floors->count(), count);
    EXPECT_TRUE(panel()->floorView()->marks().empty());
    EXPECT_FALSE(panel()->findChild<QWidget*>("SimChallengeBox")->isVisible());
}

class ClassResultsWindowTest : public ChallengeWindowTest {
protected:
    void SetUp() override {
        ChallengeWindowTest::SetUp();
        m_dir = std::filesystem::temp_directory_path() /
                ("zolvane-class-results-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(m_dir);
        ChallengeWindowTest::TearDown();
    }
    std::filesystem::path m_dir;
};

TEST_F(ClassResultsWindowTest, AFolderIsGradedIntoASortableTableAndADoubleClickOpensAChart) {
    std::filesystem::copy_file(kChallenges + "drive-to-box.lcs", m_dir / "anna.lcs");
    std::filesystem::copy_file(kChallenges + "maze.lcs", m_dir / "ben.lcs");
    std::filesystem::copy_file(kChallenges + "square-dance.lcs", m_dir / "carl.lcs");
    TClassResults* results = window->classResults();
    results->refresh();
    EXPECT_FALSE(results->findChild<QPushButton*>("ClassFolderButton")->isEnabled())
        << "no challenge yet";
    ASSERT_TRUE(
        window->openChallenge(QString::fromStdString(kChallenges + "drive-to-box.challenge")));
    results->refresh();
    EXPECT_TRUE(results->findChild<QPushButton*>("ClassFolderButton")->isEnabled());
    results->gradeFolder(QString::fromStdString(m_dir.string()));
    QTableWidget* table = results->table();
    ASSERT_EQ(table->rowCount(), 3);
    const auto row = [table](int r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << table->item(r, c)->text();
        return cells.join('|').toStdString();
    };
    EXPECT_EQ(row(0), "anna.lcs|Passed|3752|");
    EXPECT_EQ(row(1), "ben.lcs|Failed|4130|touched a box at 4130 ms");
    EXPECT_EQ(row(2), "carl.lcs|Failed|9622|did not end inside the goal");
    EXPECT_EQ(results->summaryLabel()->text(), "1 of 3 charts passed.");
    // Sorted by time, longest first: as numbers, not as texts.
    table->sortItems(2, Qt::DescendingOrder);
    EXPECT_EQ(table->item(0, 0)->text(), "carl.lcs");
    EXPECT_EQ(table->item(2, 0)->text(), "anna.lcs");
    // A double click opens that chart in the editor.
    emit table->cellDoubleClicked(1, 3);
    EXPECT_EQ(window->chartFile().CurrentFileName(), (m_dir / "ben.lcs").string());
}

} // namespace
