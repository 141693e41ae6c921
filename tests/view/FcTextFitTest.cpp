// A block's caption and value inside its 86 x 28 (or, named, 86 x 36) text box: whole in the
// largest size that lets them, cut in the middle only past the smallest size.
#include "canvas/view/FcTextFit.h"

#include "platform/faces/ProgramFaces.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

// The text box inside a block's bevel: a plain block, and one with a name.
constexpr QSize kBlockBox(86, 28);
constexpr QSize kNamedBox(86, 36);

int lineWidth(const TFcTextFit& fit, const TFcTextLine& line, bool bold) {
    const QFontMetrics caption(platform::monoFont(fit.captionPixels, bold));
    const QFontMetrics value(platform::monoFont(fit.valuePixels));
    int width = caption.horizontalAdvance(line.caption) + value.horizontalAdvance(line.value);
    if (!line.caption.isEmpty() && !line.value.isEmpty())
        width += value.horizontalAdvance(' ');
    return width;
}

// The caption's and the value's words as the lines show them, in order.
QStringList wordsOf(const TFcTextFit& fit, bool caption) {
    QStringList words;
    for (const TFcTextLine& line : fit.lines)
        words << (caption ? line.caption : line.value).split(' ', Qt::SkipEmptyParts);
    return words;
}

void expectInside(const TFcTextFit& fit, QSize box, bool bold, const std::string& what) {
    EXPECT_LE(fit.height(), box.height()) << what;
    EXPECT_GE(fit.captionPixels, kFcTextFloorPixels) << what;
    EXPECT_GE(fit.valuePixels, kFcTextFloorPixels) << what;
    for (const TFcTextLine& line : fit.lines)
        EXPECT_LE(lineWidth(fit, line, bold), box.width())
            << what << ": " << (line.caption + "|" + line.value).toStdString();
}

struct WholeCase {
    QString caption;
    QString value;
    QSize box;
};

// Every block's caption with values as long as the dialogs commonly take: a 12-character
// expression, a 10-character label name, a count, a sensor read into a variable.
const WholeCase kWholeCases[] = {
    {"BEGIN", "", kBlockBox},
    {"Direct", "FD 32767", kBlockBox},
    {"Turn", "LT 360", kBlockBox},
    {"Motor On", "MOTOR -100,100", kBlockBox},
    {"Motor Stop", "MOTOR 0,0", kBlockBox},
    {"Wait", "WAIT 32767", kBlockBox},
    {"Music", "24 notes", kBlockBox},
    {"Loop Begin", "x32767", kBlockBox},
    {"Loop End", "NEXT A", kBlockBox},
    {"Goto", "to abcdefghij", kBlockBox},
    {"GotoIf", "if A>3 to abcdefghij", kBlockBox},
    {"GotoIf", "if A>=100 to L1", kBlockBox},
    {"End", "END", kBlockBox},
    {"LED", "LED 7", kBlockBox},
    {"IO Setup", "DDRB=255", kBlockBox},
    {"IO Input", "A=PINB", kBlockBox},
    {"IO Output", "PORTB=255", kBlockBox},
    {"Servo", "SERVO 9,9,9,9,9,1", kBlockBox},
    {"Digital Sensor", "A=PC0", kBlockBox},
    {"Analog Sensor", "Z=ADC7", kBlockBox},
    {"Sub End", "RETURN", kBlockBox},
    {"Label:abcdefghij", "", kNamedBox},
    {"Expression:A=B*2+C-D/3", "", kNamedBox},
    {"Sub Begin:abcdefghij", "", kNamedBox},
    {"Call Sub:abcdefghij", "", kNamedBox},
    {"VoiceX: the robot says", "", kNamedBox},
    // Values in the Chinese interface.
    {"Music", QString::fromUtf8("24 个音符"), kBlockBox},
    {"Goto", QString::fromUtf8("到 abcdefghij"), kBlockBox},
};

} // namespace

TEST(FcTextFit, EveryBlockShowsItsCaptionAndValueWhole) {
    for (const WholeCase& c : kWholeCases) {
        const std::string what = (c.caption + " / " + c.value).toStdString();
        const TFcTextFit fit = fcFitText(c.caption, c.value, c.box, 16, true);
        expectInside(fit, c.box, true, what);
        EXPECT_FALSE(fit.cut) << what;
        // Every word of both shows, in order: nothing is cut, nothing lost.
        QStringList captionWords = c.caption.split(' ', Qt::SkipEmptyParts);
        EXPECT_EQ(wordsOf(fit, true).join(""), captionWords.join("")) << what;
        EXPECT_EQ(wordsOf(fit, false).join(' '), c.value.split(' ', Qt::SkipEmptyParts).join(' '))
            << what;
        for (const TFcTextLine& line : fit.lines)
            EXPECT_FALSE((line.caption + line.value).contains(QChar(0x2026))) << what;
    }
}

TEST(FcTextFit, ACaptionThatFitsKeepsItsFullSizeAndAValueGoesOnALineOfItsOwn) {
    const TFcTextFit begin = fcFitText("BEGIN", "", kBlockBox, 16, true);
    EXPECT_EQ(begin.captionPixels, 16);
    EXPECT_EQ(begin.lines, (std::vector<TFcTextLine>{{"BEGIN", ""}}));

    const TFcTextFit direct = fcFitText("Direct", "FD 50", kBlockBox, 16, true);
    EXPECT_EQ(direct.lines, (std::vector<TFcTextLine>{{"Direct", ""}, {"", "FD 50"}}));
    EXPECT_LT(direct.valuePixels, direct.captionPixels) << "the value reads as the lesser";
    expectInside(direct, kBlockBox, true, "Direct");

    // A named caption breaks after its colon rather than anywhere in the name.
    const TFcTextFit label = fcFitText("Label:abcdefghij", "", kNamedBox, 16, true);
    EXPECT_EQ(label.lines, (std::vector<TFcTextLine>{{"Label:", ""}, {"abcdefghij", ""}}));

    // A value too long for a line of its own runs on after the caption instead of being cut.
    const TFcTextFit gotoIf = fcFitText("GotoIf", "if A>3 to abcdefghij", kBlockBox, 16, true);
    ASSERT_FALSE(gotoIf.lines.empty());
    EXPECT_EQ(gotoIf.lines.front().caption, "GotoIf");
    EXPECT_FALSE(gotoIf.lines.front().value.isEmpty());
    EXPECT_FALSE(gotoIf.cut);
}

TEST(FcTextFit, TextTooLongForTheSmallestSizeIsCutInItsMiddle) {
    const QString ellipsis(QChar(0x2026));
    struct Case {
        QString caption;
        QString value;
        QSize box;
    };
    const QString longValue = "A=" + QString(60, 'B') + "+C";
    const QString longCaption = "Label:" + QString(80, 'x') + "end";
    const Case cases[] = {
        {"Direct", longValue, kBlockBox},
        {longCaption, "", kNamedBox},
        {"one two three four five six seven eight nine ten eleven twelve", "", kBlockBox},
        {"Digital Sensor", QString(200, 'W'), {40, 14}}, // a marker-sized box
        // A 12-character condition and a 10-character label: three lines, where two fit.
        {"GotoIf", "if A*B+C>=D-12 to abcdefghij", kBlockBox},
    };
    for (const Case& c : cases) {
        const std::string what = (c.caption + " / " + c.value).toStdString();
        const TFcTextFit fit = fcFitText(c.caption, c.value, c.box, 16, true);
        EXPECT_TRUE(fit.cut) << what;
        EXPECT_EQ(fit.captionPixels, kFcTextFloorPixels) << what;
        EXPECT_GE(fit.lines.size(), 1u) << what;
        EXPECT_LE(fit.height(), std::max(c.box.height(), fit.lineHeight)) << what;
        for (const TFcTextLine& line : fit.lines)
            EXPECT_LE(lineWidth(fit, line, true), c.box.width()) << what;
    }
    // Both ends show: the beginning and the end of the value around the ellipsis.
    const TFcTextFit value = fcFitText("Direct", longValue, kBlockBox, 16, true);
    ASSERT_EQ(value.lines.size(), 2u);
    EXPECT_EQ(value.lines[0].caption, "Direct") << "the caption stays whole";
    const QString shown = value.lines[1].value;
    EXPECT_TRUE(shown.startsWith("A=B")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("B+C")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(ellipsis));
    // The last line of a long caption stands for the rest of it, its end included.
    const TFcTextFit caption = fcFitText(longCaption, "", kNamedBox, 16, true);
    EXPECT_TRUE(caption.lines.back().caption.endsWith("xend"));
}
