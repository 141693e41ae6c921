#pragma once

// The Class results window: a folder of pupils' charts graded at once on the challenge the
// simulator holds (sim/Grading.h), in a table of chart, result, time and reason that sorts by
// any column; a double click opens the chart in the editor, and the table is saved as CSV as
// `zolvane grade` writes it.

#ifndef Q_MOC_RUN
#include "sim/Grading.h"
#endif

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

class TClassResults : public QDialog {
    Q_OBJECT
public:
    struct THooks {
        // The challenge to grade on (none: the window says to open one first) and the robot
        // model the simulator uses.
        std::function<std::optional<sim::TChallenge>()> challenge;
        std::function<sim::TRobotModel()> model;
        // Opens a chart in the editor (asking about unsaved changes first).
        std::function<void(const QString& chart)> openChart;
        // The folder and file dialogs and the error box; left empty, the window's own. A
        // cancelled dialog gives an empty name.
        std::function<QString()> folderName;
        std::function<QString(const QString& suggested)> saveName;
        std::function<void(const QString& message)> showError;
    };
    TClassResults(QWidget* parent, THooks hooks);

    // Shows the challenge the simulator holds now (call before showing the window).
    void refresh();
    // Choose Folder: asks for a folder and grades its charts; false when cancelled.
    bool chooseFolder();
    // Grades every chart of the folder into the table.
    void gradeFolder(const QString& folder);
    // Save as CSV: asks for a name and writes the table there; false when cancelled or failed.
    bool saveCsv();

    QTableWidget* table() const { return m_table; }
    const std::vector<sim::TGrade>& grades() const { return m_grades; }
    QLabel* summaryLabel() const { return m_summary; }

private:
    void showError(const QString& message);
    void openRow(int row);

    THooks m_hooks;
    std::optional<sim::TChallenge> m_challenge;
    std::vector<sim::TGrade> m_grades;
    QString m_folder;
    QLabel* m_challengeLabel = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_folderButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QTableWidget* m_table = nullptr;
};
