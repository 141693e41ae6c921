#include "editors/frmZhiXing.h"

#include "editors/values/ControlRules.h"
#include "files/Translatable.h"
#include "sim/RobotModel.h"

#include <QCoreApplication>

namespace editors {

namespace {

// What the Direct block will do, as the dialog shows it under the slider.
QString directReading(int mode, int length) {
    const QString distance =
        robotAmount(&sim::TRobotModel::lengthUnitMm, length, ZV_TRANSLATABLE("sim", "mm"));
    switch (mode) {
    case 0:
    case 1: {
        QString words =
            mode == 0 ? QCoreApplication::translate(
                            "editors", "Drives forward on and on, until a Motor Stop block.")
                      : QCoreApplication::translate(
                            "editors", "Drives backward on and on, until a Motor Stop block.");
        if (length > 0)
            words += QLatin1Char(' ') +
                     QCoreApplication::translate(
                         "editors",
                         "The distance %1 is not used: choose \"a distance\" above to use it.")
                         .arg(distance);
        return words;
    }
    case 2:
    case 3:
        if (length == 0)
            return QCoreApplication::translate("editors",
                                               "The distance is 0, so the robot does not move.");
        return mode == 2 ? QCoreApplication::translate("editors", "Drives forward %1, then stops.")
                               .arg(distance)
                         : QCoreApplication::translate("editors", "Drives backward %1, then stops.")
                               .arg(distance);
    default:
        return QCoreApplication::translate("editors",
                                           "Choose how the robot drives, or type a distance.");
    }
}

} // namespace

TFormZhiXing::TFormZhiXing(QWidget* parent)
    : TModeLengthForm(parent, QCoreApplication::translate("editors", "Direct"),
                      {QCoreApplication::translate("editors", "Forward, on and on"),
                       QCoreApplication::translate("editors", "Backward, on and on"),
                       QCoreApplication::translate("editors", "Forward a distance"),
                       QCoreApplication::translate("editors", "Backward a distance")},
                      QCoreApplication::translate("editors", "Distance:"), DriveSliderMax,
                      robotUnit(&sim::TRobotModel::lengthUnitMm, ZV_TRANSLATABLE("sim", "mm")),
                      directReading) {
    setObjectName(QStringLiteral("FormZhiXing"));
}

void TFormZhiXing::setValues(const Values& values) {
    setMode(values.mode);
    setLength(values.wait);
}

TFormZhiXing::Values TFormZhiXing::values() const {
    return {mode(), length()};
}

} // namespace editors
