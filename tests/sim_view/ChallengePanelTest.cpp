// A challenge in the simulator panel on its own: its sensors fixed and locked, each rule's area
// drawn, the checkpoints met as the run goes, a Step judged as a run is; and the Class results
// window with scripted dialogs: its CSV is what `zolvane grade` writes, and a file that cannot
// be written is said.
#include "../support/ScratchFolder.h"
#include "sim/view/ClassResults.h"
#include "sim/view/FloorView.h"
#include "sim/view/SimulatorPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

sim::TChallenge challengeOf(const std::string& text) {
    files::TResult<sim::TChallenge> read =
        sim::ReadChallenge("zolvane-challenge 1\n" + text, [](const std::string&) {
            return files::TResult<sim::TFloor>(files::Error("none"));
        });
    EXPECT_TRUE(read) << read.error();
    return read ? *read : sim::TChallenge{};
}

class ChallengePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        TSimulatorPanel::THooks hooks;
        hooks.programLines = [this] { return m_lines; };
        m_panel = std::make_unique<TSimulatorPanel>(nullptr, std::move(hooks),
                                                    std::vector<std::string>{});
        m_panel->show();
    }
    QString label(const char* name) const { return m_panel->findChild<QLabel*>(name)->text(); }

    std::vector<std::string> m_lines{"10 REM \"ZOLVANE\"", "20 REM \"A=PC1\"", "30 REM \"FD 300\""};
    std::unique_ptr<TSimulatorPanel> m_panel;
};

TEST_F(ChallengePanelTest, TheInputsTheChallengeFixesAreShownAndLocked) {
    m_panel->setChallenge(challengeOf("set PC1=1\nset ADC2=40\nmust-end\n"));
    EXPECT_EQ(m_panel->findChild<QCheckBox*>("SimPC1")->checkState(), Qt::Checked);
    EXPECT_EQ(m_panel->findChild<QCheckBox*>("SimPC0")->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(m_panel->findChild<QSpinBox*>("SimADC2")->value(), 40);
    EXPECT_FALSE(m_panel->findChild<QCheckBox*>("SimPC1")->isEnabled());
    m_panel->reset();
    m_panel->simulator().run();
    EXPECT_EQ(m_panel->simulator().variable('A'), 1) << "the program reads the fixed input";
    m_panel->setChallenge(std::nullopt);
    EXPECT_TRUE(m_panel->findChild<QCheckBox*>("SimPC1")->isEnabled());
}

TEST_F(ChallengePanelTest, AreasAreDrawnAndCheckpointsFillAsTheyAreVisited) {
    m_panel->setChallenge(challengeOf("visit -50 100 50 150\nvisit -50 250 50 300\n"
                                      "reach 200 200 300 300\navoid 500 500 600 600\n"));
    std::vector<QString> labels;
    for (const TFloorMark& mark : m_panel->floorView()->marks())
        labels.push_back(mark.label);
    EXPECT_EQ(labels, (std::vector<QString>{"1", "2", "Target 1", "Avoid"}));
    EXPECT_EQ(label("SimVerdictLabel"), "Press Run: the run is judged on this challenge.");
    // Step by step: FD 300 is one statement, judged all along its way.
    auto* step = m_panel->findChild<QPushButton*>("SimStepButton");
    step->click(); // the title
    step->click(); // A=PC1
    EXPECT_FALSE(m_panel->floorView()->marks()[0].strong);
    step->click(); // FD 300: both checkpoints on the way
    EXPECT_EQ(m_panel->judge()->checkpointsVisited(), 2u);
    EXPECT_TRUE(m_panel->floorView()->marks()[0].strong);
    EXPECT_TRUE(m_panel->floorView()->marks()[1].strong);
    step->click(); // the end
    EXPECT_EQ(label("SimVerdictLabel"), "Not passed: target area 1 not reached.");
    const TFloorMark& failed = m_panel->floorView()->marks()[2];
    EXPECT_EQ(failed.colour, QColor(210, 40, 40)) << "the area the run failed, in red";
}

class ClassResultsTest : public testsupport::ScratchFolder {
protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        const std::string examples = std::string(ZOLVANE_FIXTURES) + "/../../assets/examples/";
        std::filesystem::copy_file(examples + "challenges/maze.lcs", m_dir / "b.lcs");
        std::filesystem::copy_file(examples + "challenges/drive-to-box.lcs", m_dir / "a.lcs");
        writeBytes(path("c.lcs"), "not a chart");
        files::TResult<sim::TChallenge> challenge =
            sim::LoadChallenge(examples + "challenges/drive-to-box.challenge");
        ASSERT_TRUE(challenge) << challenge.error();
        m_challenge = *challenge;
        TClassResults::THooks hooks;
        hooks.challenge = [this] { return m_challenge; };
        hooks.folderName = [this] { return QString::fromStdString(m_dir.string()); };
        hooks.saveName = [this](const QString&) { return m_saveName; };
        hooks.showError = [this](const QString& message) { m_errors << message; };
        hooks.openChart = [this](const QString& chart) { m_opened << chart; };
        m_window = std::make_unique<TClassResults>(nullptr, std::move(hooks));
    }

    std::optional<sim::TChallenge> m_challenge;
    QString m_saveName;
    QStringList m_errors;
    QStringList m_opened;
    std::unique_ptr<TClassResults> m_window;
};

TEST_F(ClassResultsTest, SavesTheTableAsTheToolWritesItAndSaysWhenItCannot) {
    ASSERT_TRUE(m_window->chooseFolder());
    ASSERT_EQ(m_window->table()->rowCount(), 3);
    EXPECT_EQ(m_window->table()->item(2, 1)->text(), "Failed");
    EXPECT_TRUE(m_window->table()->item(2, 3)->text().startsWith("cannot read the chart: "));
    std::string expected = sim::GradeCsvHeader();
    for (const char* name : {"a.lcs", "b.lcs", "c.lcs"})
        expected += sim::GradeCsvRow(sim::GradeChart(*m_challenge, path(name)));
    m_saveName = QString::fromStdString(path("results.csv"));
    ASSERT_TRUE(m_window->saveCsv());
    EXPECT_EQ(bytesOf(path("results.csv")), expected);
    EXPECT_NE(expected.find("a.lcs,pass,3752,\n"), std::string::npos);

    m_saveName = QString::fromStdString(path("no/folder/results.csv"));
    EXPECT_FALSE(m_window->saveCsv());
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_TRUE(m_errors[0].startsWith("The results could not be saved."))
        << m_errors[0].toStdString();
    m_saveName.clear();
    EXPECT_FALSE(m_window->saveCsv()) << "cancelled";

    emit m_window->table()->cellDoubleClicked(0, 0);
    EXPECT_EQ(m_opened, QStringList{QString::fromStdString(path("a.lcs"))});
}

TEST_F(ClassResultsTest, WithoutAChallengeNothingIsGraded) {
    m_challenge.reset();
    m_window->refresh();
    EXPECT_FALSE(m_window->chooseFolder());
    EXPECT_EQ(m_window->table()->rowCount(), 0);
    EXPECT_TRUE(m_window->findChild<QLabel*>("ClassChallengeLabel")
                    ->text()
                    .startsWith("Open a challenge first"));
}

} // namespace
