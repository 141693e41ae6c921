// The simulator panel's challenge: the task above the floor, the challenge's areas drawn on it,
// each run on its floor judged (sim/Judge.h), and the verdict in words and on the floor.
#include "platform/i18n/CoreText.h"
#include "platform/text/CodePage.h"
#include "sim/view/FloorView.h"
#include "sim/view/SimulatorPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

const QColor kGoalColour(30, 150, 60);
const QColor kReachColour(40, 110, 220);
const QColor kCheckpointColour(220, 140, 0);
const QColor kAvoidColour(210, 40, 40);

QRectF areaOf(const sim::TArea& area) {
    return QRectF(QPointF(area.left, area.bottom), QPointF(area.right, area.top));
}

} // namespace

void TSimulatorPanel::buildChallengeControls(QWidget* parent, QVBoxLayout* column) {
    m_challengeBox = new QWidget(parent);
    m_challengeBox->setObjectName("SimChallengeBox");
    auto* row = new QHBoxLayout(m_challengeBox);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    m_challengeLabel = new QLabel(m_challengeBox);
    m_challengeLabel->setObjectName("SimChallengeLabel");
    m_challengeLabel->setWordWrap(true);
    m_challengeLabel->setTextFormat(Qt::RichText);
    m_challengeLabel->setStyleSheet("background: #eef4ff; padding: 3px;");
    texts->addWidget(m_challengeLabel);
    m_verdictLabel = new QLabel(m_challengeBox);
    m_verdictLabel->setObjectName("SimVerdictLabel");
    m_verdictLabel->setWordWrap(true);
    texts->addWidget(m_verdictLabel);
    row->addLayout(texts, 1);
    auto* close = new QToolButton(m_challengeBox);
    close->setObjectName("SimChallengeClose");
    close->setText(tr("Put Away"));
    close->setToolTip(tr("Put the challenge away: the simulator runs freely again"));
    close->setAccessibleName(tr("Put the challenge away"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, [this] { setChallenge(std::nullopt); });
    row->addWidget(close, 0, Qt::AlignTop);
    m_challengeBox->hide();
    column->addWidget(m_challengeBox);
}

bool TSimulatorPanel::judging() const {
    return m_judge && m_challengeFloor && *m_challengeFloor == m_current;
}

void TSimulatorPanel::setChallenge(std::optional<sim::TChallenge> challenge) {
    m_timer->stop();
    if (!challenge) {
        if (m_challengeFloor) {
            const std::size_t entry = *m_challengeFloor;
            m_floors.erase(m_floors.begin() + static_cast<std::ptrdiff_t>(entry));
            {
                const QSignalBlocker quiet(m_floorList);
                m_floorList->removeItem(static_cast<int>(entry));
            }
            m_challengeFloor.reset();
            m_judge.reset();
            m_sensors->setEnabled(true);
            {
                const QSignalBlocker quiet(m_floorList);
                m_floorList->setCurrentIndex(0);
            }
            m_loaded = false;
            chooseFloor(0);
        }
        m_judge.reset();
        showState();
        return;
    }
    const QString name = platform::toQString(challenge->name);
    const sim::TFloor floor = challenge->floor;
    // The inputs the challenge fixes, in the sensors as they will read; the rest from the floor.
    // The pupil cannot set them by hand while the challenge is on.
    {
        std::vector<std::optional<std::int32_t>> fixed(sim::kInputCount);
        for (const auto& [input, value] : challenge->inputs)
            fixed[static_cast<std::size_t>(input)] = value;
        for (std::size_t i = 0; i < m_digital.size(); ++i) {
            const QSignalBlocker quiet(m_digital[i]);
            m_digital[i]->setCheckState(!fixed[i]   ? Qt::PartiallyChecked
                                        : *fixed[i] ? Qt::Checked
                                                    : Qt::Unchecked);
        }
        for (std::size_t i = 0; i < m_analogue.size(); ++i) {
            const QSignalBlocker quiet(m_analogue[i]);
            const auto& value = fixed[static_cast<std::size_t>(sim::TInput::Adc0) + i];
            m_analogue[i]->setValue(value ? *value : -1);
        }
    }
    m_sensors->setEnabled(false);
    m_judge.emplace(std::move(*challenge));
    m_undo->clear();
    // The challenge's floor is an entry of the list of its own, after the bundled floors.
    if (!m_challengeFloor) {
        m_challengeFloor = m_floors.size();
        m_floors.push_back({floor, {}});
        const QSignalBlocker quiet(m_floorList);
        m_floorList->addItem(QString());
    } else {
        m_floors[*m_challengeFloor].floor = floor;
    }
    const int entry = static_cast<int>(*m_challengeFloor);
    m_floorList->setItemText(entry, tr("Challenge: %1").arg(name));
    {
        const QSignalBlocker quiet(m_floorList);
        m_floorList->setCurrentIndex(entry);
    }
    m_loaded = false;
    chooseFloor(entry);
}

void TSimulatorPanel::showChallenge() {
    if (!m_challengeBox)
        return;
    m_challengeBox->setVisible(judging());
    if (!judging()) {
        m_floorView->setMarks({});
        return;
    }
    const sim::TJudge& judge = *m_judge;
    const sim::TChallenge& challenge = judge.challenge();
    QString task =
        QStringLiteral("<b>%1</b>").arg(platform::toQString(challenge.name).toHtmlEscaped());
    for (const QString& paragraph : platform::toQString(challenge.text).split('\n'))
        task += QStringLiteral("<br>") + paragraph.toHtmlEscaped();
    task += QStringLiteral("<br><i>%1</i>")
                .arg(tr("Time: %1 s").arg(static_cast<double>(challenge.timeMs) / 1000.0));
    m_challengeLabel->setText(task);

    // The areas: met ones drawn fuller; the rule broken and where, in red.
    std::vector<TFloorMark> marks;
    const std::optional<sim::TVerdict>& verdict = judge.verdict();
    const bool started = m_loaded;
    for (std::size_t i = 0; i < challenge.rules.size(); ++i) {
        const sim::TRule& rule = challenge.rules[i];
        TFloorMark mark;
        mark.mm = areaOf(rule.area);
        mark.strong = started && judge.areaMet(i);
        switch (rule.kind) {
        case sim::TRuleKind::Goal:
            mark.colour = kGoalColour;
            mark.label = tr("Goal");
            break;
        case sim::TRuleKind::Reach:
            mark.colour = kReachColour;
            mark.label = tr("Target %1").arg(rule.number);
            break;
        case sim::TRuleKind::Visit:
            mark.colour = kCheckpointColour;
            mark.label = QString::number(rule.number);
            break;
        case sim::TRuleKind::Avoid:
            mark.colour = kAvoidColour;
            mark.label = tr("Avoid");
            break;
        case sim::TRuleKind::NoTouch:
        case sim::TRuleKind::MustEnd:
            continue;
        }
        if (verdict && verdict->rule == i && rule.kind != sim::TRuleKind::Avoid) {
            mark.colour = kAvoidColour; // the area the run failed
            mark.strong = false;
        }
        marks.push_back(mark);
    }
    if (started && verdict && !verdict->passed && verdict->where) {
        TFloorMark spot;
        spot.shape = TFloorMark::TShape::Spot;
        spot.mm = QRectF(QPointF(verdict->where->x, verdict->where->y), QSizeF(0, 0));
        spot.colour = kAvoidColour;
        spot.label = QString::number(static_cast<double>(verdict->timeUs) / 1e6, 'f', 2) + " s";
        marks.push_back(spot);
    }
    m_floorView->setMarks(std::move(marks));

    if (!started) {
        m_verdictLabel->setText(tr("Press Run: the run is judged on this challenge."));
        m_verdictLabel->setStyleSheet(QString());
    } else if (!verdict) {
        m_verdictLabel->setText(tr("Judging the run... checkpoints visited: %1")
                                    .arg(static_cast<qulonglong>(judge.checkpointsVisited())));
        m_verdictLabel->setStyleSheet(QString());
    } else if (verdict->passed) {
        m_verdictLabel->setText(
            tr("Passed! The run met every rule of the challenge (%1 s).")
                .arg(QString::number(static_cast<double>(verdict->timeUs) / 1e6, 'f', 2)));
        m_verdictLabel->setStyleSheet("background: #d8f5d8; color: #145a14; padding: 3px;");
    } else {
        m_verdictLabel->setText(tr("Not passed: %1.").arg(platform::Translated(verdict->reason)));
        m_verdictLabel->setStyleSheet("background: #ffe0e0; color: #8a1010; padding: 3px;");
    }
}
