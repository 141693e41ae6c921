#include "editors/frmGOTOEnd.h"

#include <QCoreApplication>

namespace editors {

TFormGOTOEnd::TFormGOTOEnd(QWidget* parent)
    : TNameForm(parent, QCoreApplication::translate("editors", "GOTO"),
                QCoreApplication::translate("editors", "Jump to label:"), TNames::Offered) {
    setObjectName(QStringLiteral("FormGOTOEnd"));
}

} // namespace editors
