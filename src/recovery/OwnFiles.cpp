#include "recovery/OwnFiles.h"

#include "files/Files.h"
#include "files/Translatable.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace recovery {

namespace {

template <class... Args> files::TMessage say(std::string_view wording, Args&&... args) {
    return files::Say("recovery", wording, std::forward<Args>(args)...);
}

// The length of the UTF-8 character at the start of text; 0 when it is none (a stray byte, a
// character cut short, an overlong or surrogate form, a value past U+10FFFF).
std::size_t characterLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    if (first < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // what the second byte may be
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        if (first == 0xE0)
            low = 0xA0;
        else if (first == 0xED)
            high = 0x9F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        if (first == 0xF0)
            low = 0x90;
        else if (first == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

} // namespace

std::optional<files::TMessage> SettingsTextProblem(std::string_view text) {
    if (text.size() > kMostSettingsBytes)
        return say(ZV_TRANSLATABLE("recovery", "it is larger than %1 bytes"), kMostSettingsBytes);
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F)
            return say(ZV_TRANSLATABLE("recovery", "it holds binary bytes (byte %1)"), at + 1);
        const std::size_t length = characterLength(text.substr(at));
        if (length == 0)
            return say(ZV_TRANSLATABLE("recovery", "it is not UTF-8 text (byte %1)"), at + 1);
        at += length;
    }
    return std::nullopt;
}

std::optional<files::TMessage> SettingsFileProblem(const std::string& path) {
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0)
        return errno == ENOENT ? std::nullopt : std::optional(files::SystemReasonMessage(errno));
    if (S_ISLNK(entry.st_mode)) {
        // A link may lead to a settings file elsewhere; never to a device, a pipe or a folder.
        struct stat target {};
        if (::stat(path.c_str(), &target) != 0)
            return errno == ENOENT ? std::nullopt
                                   : std::optional(files::SystemReasonMessage(errno));
        entry = target;
    }
    if (!S_ISREG(entry.st_mode))
        return say(ZV_TRANSLATABLE("recovery", "it is not a file but a folder, pipe or device"));
    if (static_cast<std::uint64_t>(entry.st_size) > kMostSettingsBytes)
        return say(ZV_TRANSLATABLE("recovery", "it is larger than %1 bytes"), kMostSettingsBytes);
    // Opened without waiting and read to one byte past the limit, so that a file that grows
    // meanwhile cannot hold the start.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return files::SystemReasonMessage(errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return say(ZV_TRANSLATABLE("recovery", "it is not a file but a folder, pipe or device"));
    }
    std::string text(kMostSettingsBytes + 1, '\0');
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t got = ::read(fd, text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            return files::SystemReasonMessage(error);
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    text.resize(filled);
    return SettingsTextProblem(text);
}

files::TResult<std::string> SetAsideBeside(const std::string& path) {
    std::string target = path + ".set-aside";
    for (int n = 2; n < 1000 && !files::IsMissing(target); ++n)
        target = path + ".set-aside." + std::to_string(n);
    if (!files::IsMissing(target))
        return files::Error(say(ZV_TRANSLATABLE("recovery", "no free name beside it")));
    if (std::rename(path.c_str(), target.c_str()) != 0)
        return files::Error(files::SystemReasonMessage(errno));
    return target;
}

} // namespace recovery
