#include "platform/recovery/SettingsFile.h"

#include "platform/i18n/CoreText.h"
#include "platform/text/CodePage.h"
#include "recovery/OwnFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

QStringList SettingsFiles() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString organization = QCoreApplication::organizationName();
    if (folder.isEmpty())
        return {};
    QStringList files;
    if (!organization.isEmpty()) {
        files << folder + "/" + organization + "/" + QCoreApplication::applicationName() + ".conf";
        files << folder + "/" + organization + ".conf";
    } else {
        files << folder + "/" + QCoreApplication::applicationName() + ".conf";
    }
    return files;
}

std::vector<TSettingsSetAside> GuardSettingsFiles() {
    std::vector<TSettingsSetAside> found;
    bool elsewhere = false;
    for (const QString& file : SettingsFiles()) {
        const std::string path = fromQString(file);
        std::optional<files::TMessage> problem = recovery::SettingsFileProblem(path);
        if (!problem)
            continue;
        TSettingsSetAside aside{file, std::move(*problem), {}, {}};
        if (const files::TResult<std::string> moved = recovery::SetAsideBeside(path); moved) {
            aside.movedTo = toQString(*moved);
        } else {
            aside.moveError = moved.errorMessage();
            elsewhere = true;
        }
        found.push_back(std::move(aside));
    }
    if (elsewhere) {
        // An empty folder of this run's own, so that nothing reads the file that stayed.
        const QString folder = QDir::tempPath() + "/zolvane-settings-" +
                               QString::number(QCoreApplication::applicationPid());
        QDir().mkpath(folder);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    }
    return found;
}

QString SetAsideSentence(const TSettingsSetAside& aside) {
    if (!aside.movedTo.isEmpty())
        return QCoreApplication::translate(
                   "platform::SettingsFile",
                   "The settings file %1 could not be used (%2) and was set aside as %3. "
                   "The window's size, the recent charts and the other settings start "
                   "afresh.")
            .arg(aside.file, Translated(aside.problem), aside.movedTo);
    return QCoreApplication::translate(
               "platform::SettingsFile",
               "The settings file %1 could not be used (%2) nor set aside (%3). Settings "
               "are not kept this time.")
        .arg(aside.file, Translated(aside.problem), Translated(aside.moveError));
}

} // namespace platform
