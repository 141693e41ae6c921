// How a canvas object's caption and value fit inside it. A block is small (90 x 32 canvas
// units) and its texts are what a pupil reads: every text shows whole where it can, in the
// largest size that lets it, and only a text too long for the smallest legible size is cut,
// in its middle, so both its ends still show.
#pragma once

#include <QSize>
#include <QString>
#include <vector>

// The smallest size a caption or a value is drawn at, in canvas pixels.
inline constexpr int kFcTextFloorPixels = 9;

// One line as drawn: a piece of the caption (in the caption's weight), then a piece of the
// value (plain), either of them empty.
struct TFcTextLine {
    QString caption;
    QString value;
    bool operator==(const TFcTextLine&) const = default;
};

struct TFcTextFit {
    std::vector<TFcTextLine> lines; // top to bottom
    int captionPixels = 0;
    int valuePixels = 0;
    int lineHeight = 0; // every line's height: the taller of the two fonts'
    bool cut = false;   // a line shows only the two ends of its text

    int height() const { return static_cast<int>(lines.size()) * lineHeight; }
};

// Lays out `caption` (bold or plain, at most `captionPixels`) and `value` (plain) in the
// program's typewriter face inside a box of `box` canvas pixels. Both break at spaces and line
// ends, and a named caption ("Label:start") after its colon as well. Tried in turn, each from
// the full size down to kFcTextFloorPixels, the first that fits whole:
//   1. the caption's lines, then the value's lines under them, the value a little smaller;
//   2. the value running on after the caption on the same line, both the same size.
// Else, at the floor, the lines that fit, the last one standing for the rest of the text, each
// too wide a line showing its beginning and its end around "…".
TFcTextFit fcFitText(const QString& caption, const QString& value, QSize box, int captionPixels,
                     bool bold);
