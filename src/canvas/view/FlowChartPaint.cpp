// The canvas view's painting: the model's objects, lines, captions, marks and drag feedback,
// on screen and for export and printing.
#include "canvas/view/FcTextFit.h"
#include "canvas/view/FlowChartAccessible.h"
#include "canvas/view/FlowChartView.h"
#include "canvas/view/FlowChartViewDetail.h"
#include "platform/faces/ProgramFaces.h"
#include "platform/text/CodePage.h"

#include <QAccessible>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QToolTip>
#include <QTransform>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

using namespace fcview;

void TFlowChartView::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    paintArea(p, event->rect(), fcToQColor(m_chart.Color), true);
}

void TFlowChartView::renderArea(QPainter& p, const TFcRect& area, const QColor& background) {
    TFcRenderOptions options;
    options.background = background;
    renderArea(p, area, options);
}

void TFlowChartView::renderArea(QPainter& p, const TFcRect& area, const TFcRenderOptions& options) {
    // Painted as the screen paints at the given zoom, from the area's corner instead of the
    // scroll position; restored before anything else can paint.
    const double zoom = m_zoom;
    m_zoom = std::clamp(options.zoom, kMinZoom, kMaxZoom);
    m_renderOrigin = QPoint(zoomed(area.left), zoomed(area.top));
    m_bridged = options.bridged;
    const QRect target(0, 0, zoomed(area.right) - zoomed(area.left),
                       zoomed(area.bottom) - zoomed(area.top));
    p.save();
    p.setClipRect(target, Qt::IntersectClip);
    paintArea(p, target,
              options.background.isValid() ? options.background : fcToQColor(m_chart.Color), false);
    p.restore();
    m_bridged = nullptr;
    m_renderOrigin.reset();
    m_zoom = zoom;
}

void TFlowChartView::paintArea(QPainter& p, const QRect& dirty, const QColor& background,
                               bool onScreen) {
    // Shapes, lines and pictures are painted in viewport pixels from the zoomed edges of their
    // canvas rectangles; text through the zoomed painter (see paintCaption).
    const TFcRect area = toCanvas(dirty);

    // Opaque objects are painted over the background from the first to the topmost, which
    // leaves the background exactly where no covering shape lies.
    p.fillRect(dirty, background);
    for (const TFcObject* o : m_chart.ObjectsIn(area))
        paintObject(p, *o, dirty);
    if (onScreen) {
        // Beside the objects: the marks right of them, the labels left of them.
        for (const auto& [object, mark] : m_marks) {
            if (!object->Visible())
                continue;
            const QRect dot = markDot(*object);
            if (dot.adjusted(-1, -1, 1, 1).intersects(dirty))
                paintMark(p, mark, dot);
        }
        if (!m_sideLabels.empty())
            paintSideLabels(p, area);
    }

    for (const TFcConnection& c : m_chart.Connections()) {
        if (c.BoundsRect().inflated(c.Pen().Width).intersects(area))
            paintConnection(p, c);
    }
    if (!onScreen)
        return;

    const QColor markColor(Qt::black);
    if (!showsSelection()) {
        paintDragFeedback(p);
        return;
    }
    const auto paintSelectionMark = [&](TFcPoint centre) {
        p.fillRect(
            fcToQRect(atLeast(toViewport(fcSelectionMarkRect(centre)), kSelectionMarkMinPixels)),
            markColor);
    };
    for (const TFcObject* o : m_chart.SelectedObjects()) {
        if (!o->Visible())
            continue;
        for (const TFcPoint& c : fcSelectionMarks(o->BoundsRect()))
            paintSelectionMark(c);
    }
    for (const TFcConnection* c : m_chart.SelectedConnections()) {
        for (const TFcPoint& pt : c->Points())
            paintSelectionMark(pt);
    }

    paintDragFeedback(p);
}

void TFlowChartView::paintObject(QPainter& p, const TFcObject& o, const QRect& dirty) {
    if (m_bridged && m_bridged(o)) {
        // Left out, the lines that meet it joined through its middle.
        const auto lines = o.AttachedConnections();
        if (lines.empty())
            return;
        const TFcPen& pen = lines.front()->Pen();
        const TFcRect b = toViewport(o.BoundsRect());
        const int width = std::max(1, static_cast<int>(std::lround(pen.Width * m_zoom)));
        const int x = zoomed(o.BoundsRect().left + o.Width() / 2) - scrollOffset().x();
        p.fillRect(QRect(x, b.top, width, b.height()), fcToQColor(pen.Color));
        return;
    }
    if (o.Shape() != ShapeNone)
        paintShape(p, o, dirty);
    paintPicture(p, o);
    paintCaption(p, o);
}

void TFlowChartView::paintShape(QPainter& p, const TFcObject& o, const QRect& dirty) {
    // The shape of the zoomed bounds, drawn as at 100 % with the outline as many pixels wide
    // as it is zoomed (at least one): the same rows of spans at every zoom, never stretched.
    const TFcRect b = toViewport(o.BoundsRect());
    if (b.isEmpty())
        return;
    const QColor fill = fcToQColor(o.FillColor());
    const QColor outline = fcToQColor(o.OutlineColor());
    const int w = o.OutlineWidth() > 0
                      ? std::max(1, static_cast<int>(std::lround(o.OutlineWidth() * m_zoom)))
                      : 0;
    const TFcSize corner = cornerOf(o.Shape(), b);

    if (corner.width <= 0 || corner.height <= 0) {
        if (!o.Transparent())
            p.fillRect(fcToQRect(b), fill);
        if (o.Shape() == ShapeRectangle && o.EdgeFlags() != 0) {
            paintBevel(p, b, o.EdgeFlags(), o.EdgeSides());
        } else if (w > 0) {
            if (2 * w >= b.width() || 2 * w >= b.height()) {
                p.fillRect(fcToQRect(b), outline);
            } else {
                p.fillRect(QRect(b.left, b.top, b.width(), w), outline);
                p.fillRect(QRect(b.left, b.bottom - w, b.width(), w), outline);
                p.fillRect(QRect(b.left, b.top + w, w, b.height() - 2 * w), outline);
                p.fillRect(QRect(b.right - w, b.top + w, w, b.height() - 2 * w), outline);
            }
        }
        return;
    }

    // Rounded shapes row by row, with the same spans the hit test uses. The ring's inner edge
    // is the shape shrunk by the outline width with the corner sizes of the full object.
    const TFcRect inner = b.inflated(-w);
    const int y0 = std::max(b.top, dirty.top()), y1 = std::min(b.bottom, dirty.bottom() + 1);
    for (int y = y0; y < y1; ++y) {
        const TFcSpan outer = fcRoundRectSpan(b, corner.width, corner.height, y);
        if (outer.isEmpty())
            continue;
        if (!o.Transparent())
            fillSpan(p, y, outer.x0, outer.x1, fill);
        if (w <= 0)
            continue;
        const TFcSpan in = fcRoundRectSpan(inner, corner.width, corner.height, y);
        if (in.isEmpty()) {
            fillSpan(p, y, outer.x0, outer.x1, outline);
        } else {
            fillSpan(p, y, outer.x0, in.x0, outline);
            fillSpan(p, y, in.x1, outer.x1, outline);
        }
    }
}

void TFlowChartView::paintBevel(QPainter& p, const TFcRect& b, int flags, int sides) {
    // The two-line 3-D frame: bits 1 and 2 raise or sink the outer line, 4 and 8 the inner.
    // Each line is a canvas unit wide, zoomed (at least a pixel).
    const int t = std::max(1, static_cast<int>(std::lround(m_zoom)));
    const QPalette& pal = palette();
    struct Line {
        int raisedBit, sunkenBit;
        QColor raisedTL, raisedBR, sunkenTL, sunkenBR;
    };
    const Line lines[2] = {
        {1, 2, pal.color(QPalette::Midlight), pal.color(QPalette::Shadow),
         pal.color(QPalette::Dark), pal.color(QPalette::Light)},
        {4, 8, pal.color(QPalette::Light), pal.color(QPalette::Dark), pal.color(QPalette::Shadow),
         pal.color(QPalette::Midlight)},
    };
    for (int i = 0; i < 2; ++i) {
        const Line& line = lines[i];
        QColor tl, br;
        if (flags & line.raisedBit) {
            tl = line.raisedTL;
            br = line.raisedBR;
        } else if (flags & line.sunkenBit) {
            tl = line.sunkenTL;
            br = line.sunkenBR;
        } else {
            continue;
        }
        const TFcRect r = b.inflated(-i * t);
        if (r.isEmpty())
            break;
        const int w = r.width(), h = r.height();
        // Top and left first; bottom and right overwrite the corners they share.
        if (sides & 2)
            p.fillRect(QRect(r.left, r.top, w, t), tl);
        if (sides & 1)
            p.fillRect(QRect(r.left, r.top, t, h), tl);
        if (sides & 4)
            p.fillRect(QRect(r.right - t, r.top, t, h), br);
        if (sides & 8)
            p.fillRect(QRect(r.left, r.bottom - t, w, t), br);
    }
}

const QImage& TFlowChartView::zoomedPicture(int index, QSize size) {
    const auto key = std::make_tuple(index, size.width(), size.height());
    if (const auto found = m_zoomedPictures.find(key); found != m_zoomedPictures.end())
        return found->second;
    // Pictures take a size or two per zoom (rounding); a long run of zooms starts afresh.
    constexpr std::size_t kMaxKept = 64;
    if (m_zoomedPictures.size() >= kMaxKept)
        m_zoomedPictures.clear();
    QImage image;
    if (QSvgRenderer* source = m_pictureSources[index].get()) {
        // Drawn from its file at this size: as sharp as at 100 %.
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        source->render(&painter);
    } else {
        image = m_pictures[index].scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return m_zoomedPictures.emplace(key, std::move(image)).first->second;
}

void TFlowChartView::paintPicture(QPainter& p, const TFcObject& o) {
    const int index = o.ImageIndex();
    if (index < 0 || index >= m_pictures.size())
        return;
    const QImage& image = m_pictures[index];
    if (image.isNull())
        return;
    // A picture that would be cut is not drawn at all (at 100 %: zoomed, it fits as it does).
    const TFcPlacement place =
        fcPlaceBox(o.InnerArea(), {image.width(), image.height()}, o.ImageHorz(), o.ImageVert());
    if (!place.fits)
        return;
    const TFcRect r = toViewport(place.rect);
    // On a screen scaled up (150 %, 200 %) the picture is made at the device's own pixels, so
    // it stays as sharp as the shapes and the text around it.
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    if (m_zoom == 1.0 && ratio == 1.0) {
        p.drawImage(QPoint(r.left, r.top), image);
    } else if (!r.isEmpty()) {
        const QSize pixels(qRound(r.width() * ratio), qRound(r.height() * ratio));
        p.drawImage(QRect(r.left, r.top, r.width(), r.height()), zoomedPicture(index, pixels));
    }
}

// The box a caption is laid out in: the inner area, and inside a block's bevel where it has
// one, so no text is drawn over the bevel's lines.
static TFcRect captionBox(const TFcObject& o) {
    TFcRect box = o.InnerArea();
    if (o.Shape() == ShapeRectangle && o.EdgeFlags() != 0) {
        const int lines = ((o.EdgeFlags() & 3) ? 1 : 0) + ((o.EdgeFlags() & 12) ? 1 : 0);
        const TFcRect inside = o.BoundsRect().inflated(-lines);
        box = {std::max(box.left, inside.left), std::max(box.top, inside.top),
               std::min(box.right, inside.right), std::min(box.bottom, inside.bottom)};
    }
    return box;
}

// A caption's text for the layout. A caption too long to show whole in any block (a hand-edited
// file may hold megabytes in one name) is shown by its two ends, so only those are converted:
// a repaint then costs the same for any length.
static QString captionText(const std::string& bytes) {
    if (bytes.size() <= 2 * kCaptionEnd)
        return platform::toQString(bytes);
    const std::size_t head = fcCaptionCut(bytes, kCaptionEnd);
    std::size_t tail = bytes.size() - kCaptionEnd;
    while (tail < bytes.size() && (static_cast<unsigned char>(bytes[tail]) & 0xC0) == 0x80)
        ++tail; // never from the middle of a character
    return platform::toQString(bytes.substr(0, head)) + QChar(0x2026) +
           platform::toQString(bytes.substr(tail));
}

QString TFlowChartView::wholeTextOf(const TFcObject& o) const {
    const QString caption = captionText(o.Text());
    const QString& value = detailOf(o).value;
    if (value.isEmpty())
        return caption;
    return caption.isEmpty() ? value : caption + '\n' + value;
}

const TFcTextFit& TFlowChartView::textFitOf(const TFcObject& o) const {
    const TFcRect box = captionBox(o);
    const TFcFont& font = o.Font();
    const QString caption = captionText(o.Text());
    const QString& value = detailOf(o).value;
    QString key = caption;
    key += QChar(0);
    key += value;
    key += QStringLiteral("\x01%1 %2 %3 %4")
               .arg(box.width())
               .arg(box.height())
               .arg(font.Height)
               .arg(font.Bold ? 1 : 0);
    if (const auto found = m_textFits.find(key); found != m_textFits.end())
        return found->second;
    if (m_textFits.size() >= kDetailCacheSize)
        m_textFits.clear();
    return m_textFits
        .emplace(std::move(key),
                 fcFitText(caption, value, {box.width(), box.height()}, font.Height, font.Bold))
        .first->second;
}

void TFlowChartView::paintCaption(QPainter& p, const TFcObject& o) {
    const TFcRect box = captionBox(o);
    if (box.isEmpty() || (o.Text().empty() && detailOf(o).value.isEmpty()))
        return;
    // Laid out in canvas units in the program's face and drawn through the zoomed painter:
    // the glyphs are drawn at the zoomed size, and the lines are the same at every zoom.
    const TFcTextFit& fit = textFitOf(o);
    const QFont captionFont = platform::monoFont(fit.captionPixels, o.Font().Bold);
    const QFont valueFont = platform::monoFont(fit.valuePixels);
    const QFontMetrics captionMetrics(captionFont), valueMetrics(valueFont);
    const int ascent = std::max(captionMetrics.ascent(), valueMetrics.ascent());
    const int space = valueMetrics.horizontalAdvance(QLatin1Char(' '));
    p.save();
    p.setTransform(canvasTransform(), true); // on top of a page's own placement
    p.setClipRect(fcToQRect(box), Qt::IntersectClip);
    p.setPen(fcToQColor(o.Font().Color));
    int top = fcCaptionTop(box, fit.height(), o.TextVert());
    for (const TFcTextLine& line : fit.lines) {
        const int captionWidth = captionMetrics.horizontalAdvance(line.caption);
        const int gap = !line.caption.isEmpty() && !line.value.isEmpty() ? space : 0;
        const int lineWidth = captionWidth + gap + valueMetrics.horizontalAdvance(line.value);
        const TFcPlacement place = fcPlaceBox(box, {lineWidth, fit.lineHeight}, o.TextHorz(), 0);
        const int baseline = top + ascent;
        if (!line.caption.isEmpty()) {
            p.setFont(captionFont);
            p.drawText(QPoint(place.rect.left, baseline), line.caption);
        }
        if (!line.value.isEmpty()) {
            p.setFont(valueFont);
            p.drawText(QPoint(place.rect.left + captionWidth + gap, baseline), line.value);
        }
        top += fit.lineHeight;
    }
    p.restore();
}

QTransform TFlowChartView::canvasTransform() const {
    const QPoint o = scrollOffset();
    return QTransform(m_zoom, 0, 0, m_zoom, -o.x(), -o.y());
}

void TFlowChartView::paintConnection(QPainter& p, const TFcConnection& c) {
    const TFcPen& pen = c.Pen();
    const QColor color = fcToQColor(pen.Color);
    const int width = std::max(1, pen.Width);
    const auto& pts = c.Points();
    if (m_zoom == 1.0) {
        const QPoint o = scrollOffset();
        p.setPen(QPen(color, width));
        for (std::size_t i = 1; i < pts.size(); ++i)
            p.drawLine(QPoint(pts[i - 1].x, pts[i - 1].y) - o, QPoint(pts[i].x, pts[i].y) - o);
        return;
    }
    // Zoomed, an upright or level segment covers the zoomed pixels it covers at 100 % (at
    // least one wide), so it lines up with the shapes' zoomed edges; a slanted one is a line
    // of the zoomed width between the middles of its end units.
    p.setPen(QPen(color, std::max(1, static_cast<int>(std::lround(width * m_zoom)))));
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const TFcPoint a = pts[i - 1], b = pts[i];
        if (a.x == b.x || a.y == b.y)
            p.fillRect(fcToQRect(atLeastOnePixel(toViewport(penStroke(a, b, width)))), color);
        else
            p.drawLine(viewportPoint(a), viewportPoint(b));
    }
}

void TFlowChartView::paintMark(QPainter& p, const TFcMark& mark, const QRect& dot) {
    const QColor fill =
        mark.level == TFcMark::Level::Error ? QColor(220, 30, 30) : QColor(250, 200, 0);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(fill);
    p.drawEllipse(QRectF(dot.left() + 0.5, dot.top() + 0.5, dot.width() - 1, dot.height() - 1));
    p.restore();
}

void TFlowChartView::paintSideLabels(QPainter& p, const TFcRect& area) {
    p.save();
    p.setTransform(canvasTransform(), true); // on top of a page's own placement
    p.setFont(m_sideLabelFont);
    p.setPen(QColor(0, 0, 140));
    for (const auto& [object, text] : m_sideLabels) {
        const TFcRect r = sideLabelRect(*object);
        if (r.intersects(area))
            p.drawText(fcToQRect(r), Qt::AlignRight | Qt::AlignVCenter, text);
    }
    p.restore();
}

void TFlowChartView::paintDragFeedback(QPainter& p) {
    // Drawn in viewport pixels around the zoomed rectangles: a frame of a pixel, a target of
    // kDropTargetPen pixels at any zoom.
    const TFcDrag& d = m_chart.Drag();
    if (d.kind != TFcDrag::Moving && d.kind != TFcDrag::Resizing && d.kind != TFcDrag::Connecting)
        return;
    p.save();
    if (!d.target.isEmpty()) {
        // Where the dragged blocks would land: a bold frame in the selection colour.
        const TFcRect t = toViewport(d.target);
        p.setPen(QPen(palette().color(QPalette::Highlight), kDropTargetPen));
        p.setBrush(Qt::NoBrush);
        const int half = kDropTargetPen / 2;
        p.drawRect(QRect(t.left - half, t.top - half, t.width() + half, t.height() + half));
    }
    // White under "difference" inverts what lies below: the outline shows on any colour.
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    if (d.kind == TFcDrag::Connecting) {
        p.setPen(QPen(Qt::white, 1));
        p.drawLine(viewportPoint(d.lineFrom), viewportPoint(d.lineTo));
    } else {
        for (const TFcRect& r : d.outlines)
            fillFrame(p, atLeastOnePixel(toViewport(r)), Qt::white);
    }
    p.restore();
}
