#include "editors/frmZhuanXiang.h"

#include "editors/values/ControlRules.h"
#include "files/Translatable.h"
#include "sim/RobotModel.h"

#include <QCoreApplication>

namespace editors {

namespace {

// What the Turn block will do, as the dialog shows it under the slider.
QString turnReading(int mode, int length) {
    const QString angle =
        robotAmount(&sim::TRobotModel::turnUnitDeg, length, ZV_TRANSLATABLE("sim", "degrees"));
    switch (mode) {
    case 0:
    case 1: {
        QString words = mode == 0
                            ? QCoreApplication::translate(
                                  "editors", "Turns left on and on, until a Motor Stop block.")
                            : QCoreApplication::translate(
                                  "editors", "Turns right on and on, until a Motor Stop block.");
        if (length > 0)
            words +=
                QLatin1Char(' ') +
                QCoreApplication::translate(
                    "editors", "The angle %1 is not used: choose \"by an angle\" above to use it.")
                    .arg(angle);
        return words;
    }
    case 2:
    case 3:
        if (length == 0)
            return QCoreApplication::translate("editors",
                                               "The angle is 0, so the robot does not turn.");
        return mode == 2 ? QCoreApplication::translate("editors", "Turns left by %1, then stops.")
                               .arg(angle)
                         : QCoreApplication::translate("editors", "Turns right by %1, then stops.")
                               .arg(angle);
    default:
        return QCoreApplication::translate("editors",
                                           "Choose how the robot turns, or type an angle.");
    }
}

} // namespace

TFormZhuanXiang::TFormZhuanXiang(QWidget* parent)
    : TModeLengthForm(parent, QCoreApplication::translate("editors", "Turn"),
                      {QCoreApplication::translate("editors", "Left, on and on"),
                       QCoreApplication::translate("editors", "Right, on and on"),
                       QCoreApplication::translate("editors", "Left by an angle"),
                       QCoreApplication::translate("editors", "Right by an angle")},
                      QCoreApplication::translate("editors", "Angle:"), TurnSliderMax,
                      robotUnit(&sim::TRobotModel::turnUnitDeg, ZV_TRANSLATABLE("sim", "degrees")),
                      turnReading) {
    setObjectName(QStringLiteral("FormZhuanXiang"));
}

void TFormZhuanXiang::setValues(const Values& values) {
    setMode(values.mode);
    setLength(values.wait);
}

TFormZhuanXiang::Values TFormZhuanXiang::values() const {
    return {mode(), length()};
}

} // namespace editors
