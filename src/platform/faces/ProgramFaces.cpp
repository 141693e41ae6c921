#include "platform/faces/ProgramFaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

#include <array>
#include <cstdio>

namespace platform {

namespace {

// A font file of the program and where its Debian package keeps it.
struct FaceFile {
    const char* name;
    const char* packageFolder;
};

constexpr std::array<FaceFile, 5> kFaceFiles{{
    {"LiberationMono-Regular.ttf", "/usr/share/fonts/truetype/liberation2"},
    {"LiberationMono-Bold.ttf", "/usr/share/fonts/truetype/liberation2"},
    {"DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu"},
    {"DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu"},
    {"wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy"},
}};

// The families the files are known by; a face whose file is missing keeps its name, which
// the system then answers for as it can.
constexpr const char* kMonoFamily = "Liberation Mono";
constexpr const char* kUiFamily = "DejaVu Sans";
constexpr const char* kCjkFamily = "WenQuanYi Micro Hei";

QString findFaceFile(const FaceFile& face) {
    const QString own = QCoreApplication::applicationDirPath() +
                        QStringLiteral("/../share/zolvane-flowchart/fonts/") +
                        QLatin1String(face.name);
    if (QFile::exists(own))
        return own;
    const QString packaged = QLatin1String(face.packageFolder) + '/' + QLatin1String(face.name);
    if (QFile::exists(packaged))
        return packaged;
    return {};
}

ProgramFaces load() {
    ProgramFaces faces{QString::fromLatin1(kMonoFamily), QString::fromLatin1(kUiFamily),
                       QString::fromLatin1(kCjkFamily), {}};
    for (const FaceFile& face : kFaceFiles) {
        const QString path = findFaceFile(face);
        if (path.isEmpty() || QFontDatabase::addApplicationFont(path) < 0)
            faces.missing << QLatin1String(face.name);
    }
    if (!faces.missing.isEmpty())
        std::fprintf(stderr, "zolvane: font files not found, the system's faces stand in: %s\n",
                     qPrintable(faces.missing.join(QStringLiteral(", "))));
    return faces;
}

QFont programFont(const QString& family, int pixelSize, bool bold) {
    const ProgramFaces& faces = loadProgramFaces();
    QFont font(family);
    // Chinese characters come from the program's Chinese face before any of the system's.
    font.setFamilies({family, faces.cjk});
    font.setPixelSize(std::max(1, pixelSize));
    font.setBold(bold);
    return font;
}

} // namespace

const ProgramFaces& loadProgramFaces() {
    static const ProgramFaces faces = [] {
        ProgramFaces loaded = load();
        QFont font(loaded.ui);
        font.setFamilies({loaded.ui, loaded.cjk});
        font.setPixelSize(kUiPixels);
        QGuiApplication::setFont(font);
        return loaded;
    }();
    return faces;
}

QFont monoFont(int pixelSize, bool bold) {
    return programFont(loadProgramFaces().mono, pixelSize, bold);
}

QFont uiFont(int pixelSize, bool bold) {
    return programFont(loadProgramFaces().ui, pixelSize, bold);
}

} // namespace platform
