// The editor's own files outside the recovery folder: the settings file it reads back at every
// start. It is the user's, and anything may turn up under its name (a pipe, a link to a device,
// a file far too large, binary bytes, one the user may not read); what could hang the start or
// fill the memory is set aside, renamed beside itself, and named to the user once, before the
// settings are read. The window's size and the recent charts are then forgotten; nothing else is
// touched.
#pragma once

#include "files/Message.h"
#include "files/Result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace recovery {

// A settings file holds a few hundred short lines; this is far beyond any the editor writes.
inline constexpr std::size_t kMostSettingsBytes = 1024 * 1024;

// Whether the text is one the settings reader may be given: UTF-8 without control bytes other
// than tab and line ends, at most kMostSettingsBytes. Nothing when it is; else why not.
std::optional<files::TMessage> SettingsTextProblem(std::string_view text);

// Looks at the file without ever waiting on it or reading past kMostSettingsBytes: nothing when
// it is missing or fit to be read; else why it is not.
std::optional<files::TMessage> SettingsFileProblem(const std::string& path);

// Renames the entry (a link itself, not what it leads to) to "NAME.set-aside" beside it, or
// "NAME.set-aside.2" and so on when that is taken. The new name, or the reason it could not be
// renamed.
files::TResult<std::string> SetAsideBeside(const std::string& path);

} // namespace recovery
