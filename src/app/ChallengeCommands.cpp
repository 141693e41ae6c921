// The main window's challenges: File > Open Challenge (a challenge file shown in the simulator
// and judged there), File > Challenges (the bundled ones, and the charts that pass them), and
// File > Class Results (a folder of pupils' charts graded at once).
#include "app/Unit1.h"
#include "chart/ChartExample.h"
#include "platform/i18n/CoreText.h"
#include "platform/text/CodePage.h"
#include "sim/view/ChallengeFile.h"
#include "sim/view/ClassResults.h"
#include "sim/view/SimulatorPanel.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

void TForm1::buildChallengeMenus(QMenu* file) {
    // Below File > Examples, before Export.
    QAction* before = findChild<QAction*>("ExportAction");
    auto* open = new QAction(tr("Open &Challenge..."), this);
    open->setObjectName("OpenChallengeAction");
    open->setStatusTip(tr("Open a teacher's challenge: the simulator shows its task and judges "
                          "each run"));
    connect(open, &QAction::triggered, this, [this] {
        const QString name = QFileDialog::getOpenFileName(
            this, tr("Open Challenge"), QString(), tr("Challenges (*.challenge);;All files (*)"));
        if (!name.isEmpty())
            openChallenge(name);
    });
    file->insertAction(before, open);

    auto* bundled = new QMenu(tr("C&hallenges"), this);
    bundled->setObjectName("ChallengesMenu");
    for (const simview::TBundledChallenge& challenge : simview::BundledChallenges()) {
        QAction* action =
            bundled->addAction(QCoreApplication::translate("Challenges", challenge.title));
        action->setObjectName(QStringLiteral("Challenge_") + QLatin1String(challenge.name));
        connect(action, &QAction::triggered, this,
                [this, &challenge] { openChallenge(simview::BundledChallengeFile(challenge)); });
    }
    // For the teacher: a chart that passes each, opened as an example.
    QMenu* passing = bundled->addMenu(tr("Charts That Pass"));
    passing->setObjectName("PassingChartsMenu");
    for (const simview::TBundledChallenge& challenge : simview::BundledChallenges()) {
        const QString title = QCoreApplication::translate("Challenges", challenge.title);
        QAction* action = passing->addAction(title);
        connect(action, &QAction::triggered, this, [this, &challenge, title] {
            QFile chart(simview::BundledChallengeChart(challenge));
            if (!chart.open(QIODevice::ReadOnly))
                return;
            const QByteArray bytes = chart.readAll();
            showFileResult(OpenExampleChart(*m_chartFile, *m_prompts,
                                            std::string_view(bytes.data(), bytes.size()),
                                            platform::fromQString(title)));
        });
    }
    file->insertMenu(before, bundled);

    auto* results = new QAction(tr("Class &Results..."), this);
    results->setObjectName("ClassResultsAction");
    results->setStatusTip(tr("Grade a folder of pupils' charts on the challenge at once"));
    connect(results, &QAction::triggered, this, [this] {
        TClassResults* window = classResults();
        window->refresh();
        window->show();
        window->raise();
    });
    file->insertAction(before, results);
    file->insertSeparator(before);
}

bool TForm1::openChallenge(const QString& fileName) {
    auto* panel = findChild<TSimulatorPanel*>();
    if (!panel)
        return false;
    files::TResult<sim::TChallenge> challenge = simview::LoadChallengeFile(fileName);
    if (!challenge) {
        m_prompts->showError(
            platform::fromQString(tr("The challenge could not be opened.\n%1")
                                      .arg(platform::Translated(challenge.errorMessage()))));
        return false;
    }
    panel->setChallenge(std::move(*challenge));
    panel->show();
    panel->raise();
    return true;
}

TClassResults* TForm1::classResults() {
    if (auto* window = findChild<TClassResults*>())
        return window;
    TClassResults::THooks hooks;
    hooks.challenge = [this]() -> std::optional<sim::TChallenge> {
        const auto* panel = findChild<TSimulatorPanel*>();
        if (!panel || !panel->judge())
            return std::nullopt;
        return panel->judge()->challenge();
    };
    hooks.model = [this] {
        auto* panel = findChild<TSimulatorPanel*>();
        return panel ? panel->simulator().model() : sim::DefaultRobotModel();
    };
    hooks.openChart = [this](const QString& chart) { openAsked(chart); };
    return new TClassResults(this, std::move(hooks));
}
