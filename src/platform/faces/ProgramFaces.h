// The faces the program draws with. They are loaded from the program's own font files at
// start, so a chart, a dialog and an exported picture look the same on every machine, whatever
// the system would answer for a family name: a typewriter face with the metrics of Courier New
// for the blocks, the palette and the dialogs' values, a plain face for the rest of the
// interface, and one face for Chinese characters behind both.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace platform {

struct ProgramFaces {
    QString mono; // the typewriter face's family
    QString ui;   // the interface's face
    QString cjk;  // Chinese characters in either
    // The font files that could not be found or read (their file names); empty when all loaded.
    QStringList missing;
};

// Loads the program's faces once (later calls give the first answer) and makes the interface
// face the application's default font. Needs the QGuiApplication. Each face is looked for in
// the program's faces folder (`../share/zolvane-flowchart/fonts` beside the program's folder,
// where the build and an install put them), then where the system's package keeps it.
const ProgramFaces& loadProgramFaces();

// The typewriter face at a pixel size: the blocks' captions, the palette, the dialogs' values.
QFont monoFont(int pixelSize, bool bold = false);
// The interface face at a pixel size.
QFont uiFont(int pixelSize, bool bold = false);

// The interface's default size, in pixels.
inline constexpr int kUiPixels = 12;

} // namespace platform
