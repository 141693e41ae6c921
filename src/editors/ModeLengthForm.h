// The frame the Direct, Turn and Wait editors share: an optional radio group, a number box and
// a slider over the same range, coupled (coupleSlider), and under them what the block will do
// in plain words, as the pupil types.
#pragma once

#include "editors/EditorControls.h"

#include <functional>
#include <vector>

namespace editors {

// TModeLengthForm: a choice (RadioGroup1, when there are choices), a number box ValidateEdit1
// beside its label over 0..32767 with its unit (UnitLabel) and range (RangeLabel) after it, the
// slider ScrollBar1 over 0..sliderMax under them, and the reading (ReadingLabel) under that.
// Choices 0 and 1 go on and on and leave the length unused, 2 and 3 use it: a length typed or
// slid above 0 while an "on and on" choice (or none) is chosen picks the choice that uses it,
// so no number typed is lost.
class TModeLengthForm : public TEditorDialog {
public:
    // The reading for a choice (-1: none) and a length.
    using TReading = std::function<QString(int mode, int length)>;

    TModeLengthForm(QWidget* parent, const QString& title, const QStringList& choices,
                    const QString& lengthLabel, int sliderMax, const QString& unit,
                    TReading reading);
    // The controls go after the reading: nothing they still report may reach it.
    ~TModeLengthForm() override;

protected:
    void setMode(std::int64_t mode);
    int mode() const;
    void setLength(std::int64_t length);
    int length() const;

private:
    // The pupil typed into the box or moved the slider: the choice follows the length.
    void lengthEdited(std::int64_t length);
    void updateReading();

    TRadioGroup* m_radioGroup1 = nullptr;
    TValidateEdit* m_validateEdit1 = nullptr;
    QScrollBar* m_scrollBar1 = nullptr;
    QLabel* m_readingLabel = nullptr;
    TReading m_reading;
    std::vector<QMetaObject::Connection> m_connections;
};

// How much one step of a robot statement's number is, from the simulator's robot model (1 mm
// a step of FD, 10 ms a step of WAIT).
double robotStep(double sim::TRobotModel::*perStep);
// "200 mm", "90 degrees": `length` steps in the unit word given (marked in the context "sim").
QString robotAmount(double sim::TRobotModel::*perStep, int length, const char* unit);

// "1 s", "1.5 s", "0.05 s": a time in milliseconds as seconds.
QString secondsText(double milliseconds);

} // namespace editors
