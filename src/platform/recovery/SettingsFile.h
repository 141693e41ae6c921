// The settings the editor reads back at every start are a file of the user's: before anything
// reads it, a settings file that could hang the start or fill the memory (recovery/OwnFiles.h)
// is set aside, so that the start stays bounded whatever the file has become.
#pragma once

#include "files/Message.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

// The settings files this application's settings read (user scope): the application's own and
// its organisation's, in the user's configuration folder.
QStringList SettingsFiles();

// A settings file found unfit to be read.
struct TSettingsSetAside {
    QString file;
    files::TMessage problem;
    QString movedTo;           // empty when it could not be moved
    files::TMessage moveError; // then: why
};

// Sets aside each of SettingsFiles() that is unfit to be read; when one cannot be moved, the
// settings of this run are kept in an empty folder of their own instead. Called before anything
// reads the settings; empty when all was well.
std::vector<TSettingsSetAside> GuardSettingsFiles();

// What happened to the file, in the interface's language, to be shown once.
QString SetAsideSentence(const TSettingsSetAside& aside);

} // namespace platform
