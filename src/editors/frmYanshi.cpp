#include "editors/frmYanshi.h"

#include "editors/values/ControlRules.h"
#include "files/Translatable.h"
#include "sim/RobotModel.h"

#include <QCoreApplication>

namespace editors {

namespace {

// "Waits 100 x 10 ms = 1 s.": the number, its unit and the time it makes, as the pupil types.
QString waitReading(int, int length) {
    const double step = robotStep(&sim::TRobotModel::waitUnitMs);
    const QString ms = QCoreApplication::translate("sim", "ms");
    const QString time = secondsText(length * step);
    if (step == 1)
        return QCoreApplication::translate("editors", "Waits %1 %2 = %3.")
            .arg(QString::number(length), ms, time);
    //: The wait's number, the milliseconds of one step, the unit and the time in seconds:
    //: "Waits 100 × 10 ms = 1 s."
    return QCoreApplication::translate("editors", "Waits %1 × %2 %3 = %4.")
        .arg(QString::number(length), QString::number(step, 'g', 6), ms, time);
}

} // namespace

TFormYanShi::TFormYanShi(QWidget* parent)
    : TModeLengthForm(parent, QCoreApplication::translate("editors", "Wait"), {},
                      QCoreApplication::translate("editors", "Wait time:"), WaitSliderMax,
                      robotUnit(&sim::TRobotModel::waitUnitMs, ZV_TRANSLATABLE("sim", "ms")),
                      waitReading) {
    setObjectName(QStringLiteral("FormYanShi"));
}

void TFormYanShi::setValues(const Values& values) {
    setLength(values.wait);
}

TFormYanShi::Values TFormYanShi::values() const {
    return {length()};
}

} // namespace editors
