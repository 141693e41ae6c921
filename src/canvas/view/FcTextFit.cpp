#include "canvas/view/FcTextFit.h"

#include "platform/faces/ProgramFaces.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

// A piece of text that stays on one line: a word, or the name after a named caption's colon.
struct Piece {
    QString text;
    bool caption = true;      // drawn in the caption's font, else the value's
    bool spaced = true;       // a space joins it to the piece before it on the same line
    bool breakBefore = false; // it starts a new line
};

// The pieces of a text. In a named caption ("Label:start") the name after the first colon is
// a piece of its own, so the name may take the next line.
void addPieces(std::vector<Piece>& pieces, const QString& text, bool caption, bool breakFirst) {
    bool named = !caption;
    bool first = true;
    for (const QString& line : text.split('\n')) {
        bool lineStart = true;
        for (const QString& word : line.split(' ', Qt::SkipEmptyParts)) {
            const bool breakBefore = first ? breakFirst : lineStart;
            first = lineStart = false;
            const qsizetype colon = named ? -1 : word.indexOf(':');
            if (colon >= 0 && colon + 1 < word.size()) {
                named = true;
                pieces.push_back({word.left(colon + 1), caption, true, breakBefore});
                pieces.push_back({word.mid(colon + 1), caption, false, false});
            } else {
                pieces.push_back({word, caption, true, breakBefore});
            }
        }
    }
}

class Layout {
public:
    Layout(int captionPixels, int valuePixels, bool bold)
        : m_caption(platform::monoFont(captionPixels, bold)),
          m_value(platform::monoFont(valuePixels)) {}

    int lineHeight() const { return std::max(m_caption.height(), m_value.height()); }

    int width(const TFcTextLine& line) const {
        int w = m_caption.horizontalAdvance(line.caption) + m_value.horizontalAdvance(line.value);
        if (!line.caption.isEmpty() && !line.value.isEmpty())
            w += m_value.horizontalAdvance(QLatin1Char(' '));
        return w;
    }

    // The pieces set greedily into lines at most `width` wide; a piece wider than that takes a
    // line of its own and sets `tooWide`.
    std::vector<TFcTextLine> wrap(const std::vector<Piece>& pieces, int maxWidth,
                                  bool& tooWide) const {
        std::vector<TFcTextLine> lines;
        tooWide = false;
        for (const Piece& piece : pieces) {
            TFcTextLine alone;
            (piece.caption ? alone.caption : alone.value) = piece.text;
            if (width(alone) > maxWidth)
                tooWide = true;
            if (lines.empty() || piece.breakBefore) {
                lines.push_back(alone);
                continue;
            }
            TFcTextLine joined = lines.back();
            QString& part = piece.caption ? joined.caption : joined.value;
            if (!part.isEmpty() && piece.spaced)
                part += QLatin1Char(' ');
            part += piece.text;
            if (width(joined) <= maxWidth)
                lines.back() = std::move(joined);
            else
                lines.push_back(alone);
        }
        return lines;
    }

    // A line as wide as `maxWidth` at most: whole, or its two ends around an ellipsis.
    TFcTextLine cut(TFcTextLine line, int maxWidth, bool& cut) const {
        if (width(line) <= maxWidth)
            return line;
        cut = true;
        if (!line.caption.isEmpty())
            line.caption = m_caption.elidedText(line.caption, Qt::ElideMiddle, maxWidth);
        else
            line.value = m_value.elidedText(line.value, Qt::ElideMiddle, maxWidth);
        return line;
    }

private:
    QFontMetrics m_caption;
    QFontMetrics m_value;
};

// The lines from `from` on joined into one, each part with its own words.
TFcTextLine joinLines(const std::vector<TFcTextLine>& lines, std::size_t from) {
    TFcTextLine joined;
    for (std::size_t i = from; i < lines.size(); ++i) {
        for (auto [part, into] : {std::pair{&lines[i].caption, &joined.caption},
                                  std::pair{&lines[i].value, &joined.value}}) {
            if (part->isEmpty())
                continue;
            if (!into->isEmpty())
                *into += QLatin1Char(' ');
            *into += *part;
        }
    }
    return joined;
}

} // namespace

TFcTextFit fcFitText(const QString& caption, const QString& value, QSize box, int captionPixels,
                     bool bold) {
    const int width = std::max(1, box.width());
    const int height = std::max(1, box.height());
    const int top = std::max(captionPixels, kFcTextFloorPixels);
    const bool hasCaption = !caption.trimmed().isEmpty();

    // The value under the caption, a little smaller; then running on after it.
    for (const bool runOn : {false, true}) {
        std::vector<Piece> pieces;
        addPieces(pieces, caption, true, false);
        addPieces(pieces, value, false, hasCaption && !runOn);
        for (int size = top; size >= kFcTextFloorPixels; --size) {
            TFcTextFit fit;
            fit.captionPixels = size;
            fit.valuePixels = runOn ? size : std::max(kFcTextFloorPixels, size - 2);
            const Layout layout(fit.captionPixels, fit.valuePixels, bold);
            fit.lineHeight = layout.lineHeight();
            bool tooWide = false;
            fit.lines = layout.wrap(pieces, width, tooWide);
            if (!tooWide && fit.height() <= height)
                return fit;
        }
    }

    // Too long for the smallest size: the lines that fit, the last standing for the rest.
    std::vector<Piece> pieces;
    addPieces(pieces, caption, true, false);
    addPieces(pieces, value, false, hasCaption);
    TFcTextFit fit;
    fit.captionPixels = fit.valuePixels = kFcTextFloorPixels;
    const Layout layout(kFcTextFloorPixels, kFcTextFloorPixels, bold);
    fit.lineHeight = layout.lineHeight();
    bool tooWide = false;
    std::vector<TFcTextLine> lines = layout.wrap(pieces, width, tooWide);
    const std::size_t room = static_cast<std::size_t>(std::max(1, height / fit.lineHeight));
    if (lines.size() > room) {
        // Keep the value a line of its own where there is room for two.
        const auto firstValue = std::find_if(
            lines.begin(), lines.end(), [](const auto& line) { return !line.value.isEmpty(); });
        const std::size_t captionLines = static_cast<std::size_t>(firstValue - lines.begin());
        std::vector<TFcTextLine> kept;
        if (room >= 2 && captionLines > 0 && firstValue != lines.end()) {
            const std::size_t keep = std::min(captionLines, room - 1);
            std::vector<TFcTextLine> captionPart(lines.begin(), firstValue);
            kept.assign(captionPart.begin(), captionPart.begin() + (keep - 1));
            kept.push_back(joinLines(captionPart, keep - 1));
            kept.push_back(joinLines(lines, captionLines));
        } else {
            kept.assign(lines.begin(), lines.begin() + (room - 1));
            TFcTextLine rest = joinLines(lines, room - 1);
            if (!rest.caption.isEmpty())
                rest.value.clear(); // one line left: the caption; the value is in the tip
            kept.push_back(rest);
        }
        lines = std::move(kept);
    }
    for (TFcTextLine& line : lines)
        line = layout.cut(std::move(line), width, fit.cut);
    fit.lines = std::move(lines);
    return fit;
}
