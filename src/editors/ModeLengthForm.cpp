#include "editors/ModeLengthForm.h"

#include "editors/values/ControlRules.h"
#include "sim/RobotModel.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>

namespace editors {

TModeLengthForm::TModeLengthForm(QWidget* parent, const QString& title, const QStringList& choices,
                                 const QString& lengthLabel, int sliderMax, const QString& unit,
                                 TReading reading)
    : TEditorDialog(parent, title), m_reading(std::move(reading)) {
    auto* grid = new QGridLayout(panel());
    int row = 0;
    if (!choices.isEmpty()) {
        m_radioGroup1 = new TRadioGroup(
            panel(), QCoreApplication::translate("editors", "Please choose"), choices);
        m_radioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
        grid->addWidget(m_radioGroup1, row++, 0, 1, 4);
        m_connections.push_back(m_radioGroup1->onChoiceChanged([this] { updateReading(); }));
    }
    auto* label = new QLabel(lengthLabel, panel());
    label->setObjectName(QStringLiteral("Label1"));
    m_validateEdit1 = new TValidateEdit(panel(), LengthMin, LengthMax);
    m_validateEdit1->setObjectName(QStringLiteral("ValidateEdit1"));
    label->setBuddy(m_validateEdit1);
    grid->addWidget(label, row, 0);
    grid->addWidget(m_validateEdit1, row, 1);
    auto* unitLabel = new QLabel(unit, panel());
    unitLabel->setObjectName(QStringLiteral("UnitLabel"));
    grid->addWidget(unitLabel, row, 2);
    auto* rangeLabel = new QLabel(rangeWords(LengthMin, LengthMax), panel());
    rangeLabel->setObjectName(QStringLiteral("RangeLabel"));
    grid->addWidget(rangeLabel, row++, 3);
    grid->setColumnStretch(3, 1);
    m_scrollBar1 = makeSlider(panel(), QStringLiteral("ScrollBar1"), LengthMin, sliderMax);
    m_scrollBar1->setMinimumWidth(300);
    const QString words =
        QCoreApplication::translate("editors", "%1 (%2)").arg(labelWords(lengthLabel), unit);
    rangeTip(m_validateEdit1, words);
    nameControl(m_scrollBar1, words);
    rangeTip(m_scrollBar1, words);
    grid->addWidget(m_scrollBar1, row++, 0, 1, 4);
    m_readingLabel = new QLabel(panel());
    m_readingLabel->setObjectName(QStringLiteral("ReadingLabel"));
    m_readingLabel->setWordWrap(true);
    // Two lines' room, so the dialog keeps its size while the words change.
    m_readingLabel->setMinimumHeight(2 * m_readingLabel->fontMetrics().lineSpacing());
    m_readingLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(m_readingLabel, row, 0, 1, 4);

    coupleSlider(m_validateEdit1, m_scrollBar1);
    // Only what the pupil does picks a choice: a record shown as it is keeps its own.
    m_connections.push_back(
        connect(m_validateEdit1, &QLineEdit::textEdited, this, [this](const QString& text) {
            lengthEdited(numberBoxTextValue(text.toStdString()));
        }));
    m_connections.push_back(connect(m_scrollBar1, &QAbstractSlider::actionTriggered, this,
                                    [this] { lengthEdited(m_scrollBar1->sliderPosition()); }));
    m_connections.push_back(
        connect(m_validateEdit1, &QLineEdit::textChanged, this, [this] { updateReading(); }));
    updateReading();
}

TModeLengthForm::~TModeLengthForm() {
    for (const QMetaObject::Connection& connection : m_connections)
        disconnect(connection);
}

void TModeLengthForm::lengthEdited(std::int64_t length) {
    if (!m_radioGroup1)
        return;
    const int picked = modeForTypedLength(m_radioGroup1->itemIndex(), length);
    if (picked != m_radioGroup1->itemIndex())
        m_radioGroup1->setItemIndex(picked);
}

void TModeLengthForm::updateReading() {
    if (m_reading)
        m_readingLabel->setText(m_reading(mode(), m_validateEdit1->value()));
}

void TModeLengthForm::setMode(std::int64_t mode) {
    if (m_radioGroup1)
        m_radioGroup1->setItemIndex(mode);
    updateReading();
}

int TModeLengthForm::mode() const {
    return m_radioGroup1 ? m_radioGroup1->itemIndex() : -1;
}

void TModeLengthForm::setLength(std::int64_t length) {
    m_validateEdit1->setValue(length);
    updateReading();
}

int TModeLengthForm::length() const {
    return m_validateEdit1->value();
}

double robotStep(double sim::TRobotModel::*perStep) {
    static const sim::TRobotModel model = sim::DefaultRobotModel();
    return model.*perStep;
}

QString robotAmount(double sim::TRobotModel::*perStep, int length, const char* unit) {
    //: An amount and its unit: "200 mm".
    return QCoreApplication::translate("editors", "%1 %2")
        .arg(QString::number(length * robotStep(perStep), 'g', 8),
             QCoreApplication::translate("sim", unit));
}

QString secondsText(double milliseconds) {
    //: A time in seconds: "1.5 s".
    return QCoreApplication::translate("editors", "%1 s")
        .arg(QString::number(milliseconds / 1000.0, 'g', 6));
}

} // namespace editors
