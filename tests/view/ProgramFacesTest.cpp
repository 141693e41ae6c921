// The program draws with its own faces, whatever the system would answer for a name: the
// typewriter face, the interface face and, behind both, the Chinese face.
#include "platform/faces/ProgramFaces.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// The faces the glyphs of a text come from, and the glyphs; a glyph index of 0 is the empty
// box of a character no face has.
struct Glyphs {
    QStringList families;
    std::vector<quint32> indexes;
};

Glyphs glyphsOf(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Glyphs glyphs;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        glyphs.families << run.rawFont().familyName();
        for (const quint32 glyph : run.glyphIndexes())
            glyphs.indexes.push_back(glyph);
    }
    return glyphs;
}

} // namespace

TEST(ProgramFaces, EveryFaceIsLoadedFromTheProgramsOwnFiles) {
    const platform::ProgramFaces& faces = platform::loadProgramFaces();
    EXPECT_TRUE(faces.missing.isEmpty()) << faces.missing.join(", ").toStdString();
    EXPECT_EQ(QFontInfo(platform::monoFont(16, true)).family(), faces.mono);
    EXPECT_TRUE(QFontInfo(platform::monoFont(16, true)).bold());
    EXPECT_EQ(QFontInfo(platform::uiFont(12)).family(), faces.ui);
    // The interface's default font is the program's own too.
    EXPECT_EQ(QFontInfo(QGuiApplication::font()).family(), faces.ui);
    // The typewriter face has the metrics the blocks were laid out for: Courier New's, every
    // character three fifths of the size wide.
    const QFontMetricsF metrics(platform::monoFont(16, true));
    EXPECT_NEAR(metrics.horizontalAdvance(QString(10, 'W')), 96, 2);
    EXPECT_NEAR(metrics.horizontalAdvance(QString(10, 'i')), 96, 2);
}

TEST(ProgramFaces, ChineseWordsComeFromTheProgramsChineseFace) {
    const platform::ProgramFaces& faces = platform::loadProgramFaces();
    // A character no face has is the box the check looks for.
    const Glyphs none = glyphsOf(QString::fromUcs4(U"\U0010FFFD"), platform::monoFont(13));
    ASSERT_FALSE(none.indexes.empty());
    EXPECT_EQ(none.indexes.front(), 0u);
    for (const QFont& font : {platform::monoFont(13), platform::uiFont(12, true)}) {
        for (const char* text : {"文件(&F)", "流程图", "编辑器下次启动时将使用“简体中文”。"}) {
            const Glyphs glyphs = glyphsOf(QString::fromUtf8(text), font);
            EXPECT_FALSE(glyphs.indexes.empty()) << text;
            for (const quint32 glyph : glyphs.indexes)
                EXPECT_NE(glyph, 0u) << text << ": a character drawn as an empty box";
            EXPECT_TRUE(glyphs.families.contains(faces.cjk))
                << text << " drawn in " << glyphs.families.join(", ").toStdString();
        }
    }
}
