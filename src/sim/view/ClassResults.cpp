#include "sim/view/ClassResults.h"

#include "files/Files.h"
#include "platform/i18n/CoreText.h"
#include "platform/text/CodePage.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum TColumn { kChart, kResult, kTime, kReason, kColumns };

// Sorts by the number it holds rather than by its text.
class TNumberItem : public QTableWidgetItem {
public:
    explicit TNumberItem(qlonglong number) : QTableWidgetItem(QString::number(number)) {
        setData(Qt::UserRole, number);
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    bool operator<(const QTableWidgetItem& other) const override {
        return data(Qt::UserRole).toLongLong() < other.data(Qt::UserRole).toLongLong();
    }
};

} // namespace

TClassResults::TClassResults(QWidget* parent, THooks hooks)
    : QDialog(parent), m_hooks(std::move(hooks)) {
    setObjectName("ClassResults");
    setWindowTitle(tr("Class Results"));
    auto* column = new QVBoxLayout(this);
    m_challengeLabel = new QLabel(this);
    m_challengeLabel->setObjectName("ClassChallengeLabel");
    m_challengeLabel->setWordWrap(true);
    column->addWidget(m_challengeLabel);

    auto* buttons = new QHBoxLayout;
    m_folderButton = new QPushButton(tr("Choose &Folder..."), this);
    m_folderButton->setObjectName("ClassFolderButton");
    m_folderButton->setToolTip(tr("Grade every chart (.lcs) of a folder on the challenge"));
    connect(m_folderButton, &QPushButton::clicked, this, &TClassResults::chooseFolder);
    buttons->addWidget(m_folderButton);
    m_saveButton = new QPushButton(tr("&Save as CSV..."), this);
    m_saveButton->setObjectName("ClassSaveButton");
    m_saveButton->setToolTip(tr("Save the table as a CSV file for a spreadsheet"));
    m_saveButton->setEnabled(false);
    connect(m_saveButton, &QPushButton::clicked, this, &TClassResults::saveCsv);
    buttons->addWidget(m_saveButton);
    buttons->addStretch();
    auto* close = new QPushButton(tr("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(close);
    column->addLayout(buttons);

    m_table = new QTableWidget(0, kColumns, this);
    m_table->setObjectName("ClassTable");
    m_table->setHorizontalHeaderLabels({tr("Chart"), tr("Result"), tr("Time (ms)"), tr("Reason")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // By chart name at first, as the folder lists them.
    m_table->horizontalHeader()->setSortIndicator(kChart, Qt::AscendingOrder);
    m_table->setSortingEnabled(true);
    m_table->setToolTip(tr("Double-click a chart to open it"));
    m_table->setAccessibleName(tr("Class results"));
    connect(m_table, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { openRow(row); });
    column->addWidget(m_table, 1);
    m_summary = new QLabel(this);
    m_summary->setObjectName("ClassSummaryLabel");
    column->addWidget(m_summary);
    resize(720, 440);
    refresh();
}

void TClassResults::refresh() {
    m_challenge = m_hooks.challenge ? m_hooks.challenge() : std::nullopt;
    m_folderButton->setEnabled(m_challenge.has_value());
    if (m_challenge)
        m_challengeLabel->setText(
            tr("Challenge: <b>%1</b>").arg(platform::toQString(m_challenge->name).toHtmlEscaped()));
    else
        m_challengeLabel->setText(
            tr("Open a challenge first (File > Open Challenge), then choose the folder of the "
               "pupils' charts."));
}

bool TClassResults::chooseFolder() {
    if (!m_challenge)
        return false;
    const QString folder =
        m_hooks.folderName
            ? m_hooks.folderName()
            : QFileDialog::getExistingDirectory(this, tr("Folder of the Pupils' Charts"), m_folder);
    if (folder.isEmpty())
        return false;
    gradeFolder(folder);
    return true;
}

void TClassResults::gradeFolder(const QString& folder) {
    if (!m_challenge)
        return;
    m_folder = folder;
    const files::TResult<std::vector<std::string>> charts =
        sim::ChartsInFolder(platform::fromQString(folder));
    if (!charts) {
        showError(tr("The folder could not be read.\n%1")
                      .arg(platform::Translated(charts.errorMessage())));
        return;
    }
    m_grades.clear();
    m_table->setSortingEnabled(false);
    m_table->setRowCount(0);
    const sim::TRobotModel model = m_hooks.model ? m_hooks.model() : sim::DefaultRobotModel();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int passed = 0;
    for (const std::string& chart : *charts) {
        m_grades.push_back(sim::GradeChart(*m_challenge, chart, model));
        const sim::TGrade& grade = m_grades.back();
        passed += grade.verdict.passed ? 1 : 0;
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        const QString path = platform::toQString(chart);
        auto* name = new QTableWidgetItem(QFileInfo(path).fileName());
        name->setData(Qt::UserRole, path);
        name->setToolTip(path);
        m_table->setItem(row, kChart, name);
        auto* result = new QTableWidgetItem(grade.verdict.passed ? tr("Passed") : tr("Failed"));
        result->setForeground(grade.verdict.passed ? QColor(20, 110, 20) : QColor(170, 20, 20));
        m_table->setItem(row, kResult, result);
        m_table->setItem(row, kTime, new TNumberItem(grade.verdict.timeUs / 1000));
        auto* reason = new QTableWidgetItem(
            grade.verdict.passed ? QString() : platform::Translated(grade.verdict.reason));
        reason->setToolTip(reason->text()); // a long reason whole
        m_table->setItem(row, kReason, reason);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    QApplication::restoreOverrideCursor();
    m_table->setSortingEnabled(true);
    m_table->resizeColumnsToContents();
    m_saveButton->setEnabled(!m_grades.empty());
    m_summary->setText(charts->empty()
                           ? tr("The folder holds no chart (.lcs).")
                           : tr("%1 of %2 charts passed.").arg(passed).arg(m_grades.size()));
}

bool TClassResults::saveCsv() {
    if (m_grades.empty())
        return false;
    const QString suggested = QDir(m_folder).filePath(tr("results") + ".csv");
    QString name;
    if (m_hooks.saveName) {
        name = m_hooks.saveName(suggested);
    } else {
        name = QFileDialog::getSaveFileName(this, tr("Save Class Results"), suggested,
                                            tr("CSV files (*.csv)"));
        if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
            name += ".csv";
    }
    if (name.isEmpty())
        return false;
    std::string csv = sim::GradeCsvHeader();
    for (const sim::TGrade& grade : m_grades)
        csv += sim::GradeCsvRow(grade);
    if (const files::TStatus saved = files::ReplaceFile(platform::fromQString(name), csv); !saved) {
        showError(tr("The results could not be saved.\n%1")
                      .arg(platform::Translated(saved.errorMessage())));
        return false;
    }
    return true;
}

void TClassResults::openRow(int row) {
    const QTableWidgetItem* item = m_table->item(row, kChart);
    if (item && m_hooks.openChart)
        m_hooks.openChart(item->data(Qt::UserRole).toString());
}

void TClassResults::showError(const QString& message) {
    if (m_hooks.showError)
        m_hooks.showError(message);
    else
        QMessageBox::warning(this, tr("Class Results"), message);
}
