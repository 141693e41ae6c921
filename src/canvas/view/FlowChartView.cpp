#include "canvas/view/FlowChartView.h"

#include "canvas/view/FcTextFit.h"
#include "canvas/view/FlowChartAccessible.h"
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

QColor fcToQColor(TFcColor color) {
    return QColor(fcRed(color), fcGreen(color), fcBlue(color));
}

QRect fcToQRect(const TFcRect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

TFcRect fcFromQRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

bool fcKeyFromQt(int qtKey, TFcKey& key) {
    switch (qtKey) {
    case Qt::Key_Left:
        key = TFcKey::Left;
        return true;
    case Qt::Key_Right:
        key = TFcKey::Right;
        return true;
    case Qt::Key_Up:
        key = TFcKey::Up;
        return true;
    case Qt::Key_Down:
        key = TFcKey::Down;
        return true;
    case Qt::Key_PageUp:
        key = TFcKey::PageUp;
        return true;
    case Qt::Key_PageDown:
        key = TFcKey::PageDown;
        return true;
    case Qt::Key_Home:
        key = TFcKey::Home;
        return true;
    case Qt::Key_End:
        key = TFcKey::End;
        return true;
    case Qt::Key_Delete:
        key = TFcKey::Delete;
        return true;
    default:
        return false;
    }
}

TFcShiftState fcShiftFromQt(Qt::KeyboardModifiers modifiers) {
    TFcShiftState s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= ssShift;
    if (modifiers & Qt::AltModifier)
        s |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        s |= ssCtrl;
    return s;
}

TFlowChartView::TFlowChartView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("FlowChart1"));
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel of the viewport is painted by paintEvent.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Hovering a selection mark shows the resize pointer.
    viewport()->setMouseTracking(true);
    horizontalScrollBar()->setSingleStep(kScrollLine);
    verticalScrollBar()->setSingleStep(kScrollLine);
    m_chart.ImageSizes.clear(); // follows the picture list, empty until one is set
    m_chart.setListener(this);
    m_sideLabelFont = font();
    m_sideLabelFont.setPixelSize(11);
    fcInstallAccessibility();
}

TFlowChartView::~TFlowChartView() {
    // The model dies after this body; nothing of its teardown may reach a half-destroyed view.
    m_chart.setListener(nullptr);
    for (const auto& [object, id] : m_accessibleIds)
        QAccessible::deleteAccessibleInterface(id);
}

void TFlowChartView::setPictures(const QList<QImage>& pictures) {
    m_pictures.clear();
    m_pictureSources.clear();
    m_zoomedPictures.clear();
    m_chart.ImageSizes.clear();
    for (const QImage& image : pictures) {
        m_pictures.push_back(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        m_chart.ImageSizes.push_back({image.width(), image.height()});
        std::unique_ptr<QSvgRenderer> source;
        if (const QString file = image.text(kSvgSourceKey); !file.isEmpty()) {
            source = std::make_unique<QSvgRenderer>(file);
            if (!source->isValid())
                source.reset();
        }
        m_pictureSources.push_back(std::move(source));
    }
    viewport()->update();
}

QImage TFlowChartView::loadPicture(const QString& fileName, QSize size) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("svg") || suffix == QLatin1String("svgz")) {
        QSvgRenderer renderer(fileName);
        if (!renderer.isValid())
            return {};
        const QSize s = size.isEmpty() ? renderer.defaultSize() : size;
        if (s.isEmpty())
            return {};
        QImage image(s, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        renderer.render(&p);
        p.end();
        // The file, so that the view can draw the picture afresh at another zoom. A resource
        // path stays as it is; a relative one must not depend on the working folder later.
        image.setText(kSvgSourceKey, fileName.startsWith(QLatin1Char(':'))
                                         ? fileName
                                         : QFileInfo(fileName).absoluteFilePath());
        return image;
    }
    QImage image(fileName);
    if (image.isNull())
        return {};
    if (!size.isEmpty() && image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// ---------------------------------------------------------------------------------------------
// Zoom
//
// Canvas unit c covers the zoomed pixels from zoomed(c) to zoomed(c + 1): every edge is rounded
// the same way wherever it is painted, so shapes that touch at 100 % touch zoomed, a partial
// repaint matches the whole, and the zoomed picture does not change as it scrolls (the scroll
// offset is itself a zoomed canvas coordinate).

int TFlowChartView::zoomed(int c) const {
    return static_cast<int>(std::floor(c * m_zoom + 0.5));
}

int TFlowChartView::unitAt(int zoomedPixel) const {
    int c = static_cast<int>(std::ceil((zoomedPixel + 0.5) / m_zoom)) - 1;
    // The division may land a hair beside a unit's edge; the edges themselves decide.
    while (zoomed(c + 1) <= zoomedPixel)
        ++c;
    while (zoomed(c) > zoomedPixel)
        --c;
    return c;
}

QPoint TFlowChartView::scrollOffset() const {
    if (m_renderOrigin)
        return *m_renderOrigin;
    const TFcPoint s = m_chart.ScrollPos();
    return {zoomed(s.x), zoomed(s.y)};
}

TFcRect TFlowChartView::toViewport(const TFcRect& r) const {
    const QPoint o = scrollOffset();
    return {zoomed(r.left) - o.x(), zoomed(r.top) - o.y(), zoomed(r.right) - o.x(),
            zoomed(r.bottom) - o.y()};
}

TFcRect TFlowChartView::toCanvas(const QRect& r) const {
    const QPoint o = scrollOffset();
    return {unitAt(r.left() + o.x()), unitAt(r.top() + o.y()), unitAt(r.right() + o.x()) + 1,
            unitAt(r.bottom() + o.y()) + 1};
}

QPoint TFlowChartView::viewportPoint(TFcPoint canvasPoint) const {
    const QPoint o = scrollOffset();
    return {static_cast<int>(std::floor((canvasPoint.x + 0.5) * m_zoom)) - o.x(),
            static_cast<int>(std::floor((canvasPoint.y + 0.5) * m_zoom)) - o.y()};
}

TFcPoint TFlowChartView::canvasPoint(QPoint viewportPoint) const {
    const QPoint o = scrollOffset();
    return {unitAt(viewportPoint.x() + o.x()), unitAt(viewportPoint.y() + o.y())};
}

TFcPoint TFlowChartView::clientPoint(QPoint viewportPoint) const {
    return m_chart.canvasToClient(canvasPoint(viewportPoint));
}

void TFlowChartView::applyClientSize() {
    // Whole canvas units only, so that the last unit the limits let through is all on screen.
    // (The small allowance keeps 300 / (300 / 7.0) at 7.)
    const auto units = [this](int pixels) {
        return static_cast<int>(std::floor(pixels / m_zoom + 1e-6));
    };
    m_chart.setClientSize(units(viewport()->width()), units(viewport()->height()));
}

void TFlowChartView::setZoom(double factor, std::optional<QPoint> anchorViewportPoint) {
    if (std::isnan(factor))
        return;
    const double z = std::clamp(factor, kMinZoom, kMaxZoom);
    if (z == m_zoom)
        return;
    const QPoint a =
        anchorViewportPoint.value_or(QPoint(viewport()->width() / 2, viewport()->height() / 2));
    // The canvas point at the middle of the anchor's pixel, to a fraction of a unit; after the
    // change the same point should lie there again.
    const QPoint o = scrollOffset();
    const double cx = (a.x() + o.x() + 0.5) / m_zoom, cy = (a.y() + o.y() + 0.5) / m_zoom;
    m_zoom = z;
    m_zoomedPictures.clear();
    applyClientSize();
    m_chart.ScrollTo(static_cast<int>(std::lround(cx - (a.x() + 0.5) / z)),
                     static_cast<int>(std::lround(cy - (a.y() + 0.5) / z)));
    m_feedbackArea = dragFeedbackArea();
    syncScrollBars();
    viewport()->update();
    // Under the pointer now lies another place of the canvas, perhaps a selection mark.
    if (m_chart.Drag().kind == TFcDrag::None)
        updateCursor(viewport()->mapFromGlobal(QCursor::pos()));
    emit zoomChanged(m_zoom);
}

void TFlowChartView::zoomStep(int direction, std::optional<QPoint> anchor) {
    // Between two steps (after fitWidth) the next step is the nearer one in that direction.
    constexpr double kSame = 1e-9;
    double next = m_zoom;
    if (direction > 0) {
        const auto it = std::find_if(kZoomSteps.begin(), kZoomSteps.end(),
                                     [&](double step) { return step > m_zoom + kSame; });
        if (it != kZoomSteps.end())
            next = *it;
    } else {
        const auto it = std::find_if(kZoomSteps.rbegin(), kZoomSteps.rend(),
                                     [&](double step) { return step < m_zoom - kSame; });
        if (it != kZoomSteps.rend())
            next = *it;
    }
    setZoom(next, anchor);
}

void TFlowChartView::zoomIn() {
    zoomStep(+1, std::nullopt);
}

void TFlowChartView::zoomOut() {
    zoomStep(-1, std::nullopt);
}

void TFlowChartView::resetZoom() {
    setZoom(1.0);
}

void TFlowChartView::fitWidth() {
    const TFcRect extent = m_chart.Extent();
    if (extent.width() <= 0)
        return;
    int width = viewport()->width();
    // A vertical scroll bar that the fitted chart will need takes its width from the viewport;
    // without counting it, its arrival would bring a horizontal bar too.
    const QScrollBar* v = verticalScrollBar();
    const double fit = std::clamp(static_cast<double>(width) / extent.width(), kMinZoom, kMaxZoom);
    if (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && !v->isVisible() &&
        extent.height() * fit > viewport()->height())
        width -= v->sizeHint().width();
    setZoom(static_cast<double>(width) / extent.width(), QPoint(0, viewport()->height() / 2));
    m_chart.ScrollTo(m_chart.ScrollLimits().left, m_chart.ScrollPos().y);
}

// ---------------------------------------------------------------------------------------------
// Model notifications and scrolling

void TFlowChartView::fcInvalidate(const TFcRect& area) {
    TFcRect damaged = area;
    // An object's side label lies left of it and its mark right of it; both move with it.
    if (!m_sideLabels.empty())
        damaged.left -= kSideLabelWidth + kSideLabelGap;
    if (!m_marks.empty())
        damaged.right += kMarkGap + kMarkSize + 1;
    updateCanvasArea(damaged);
    // A change of geometry may have changed the extent the scroll bars cover.
    queueScrollBarSync();
}

void TFlowChartView::updateCanvasArea(const TFcRect& area) {
    TFcRect client = toViewport(area);
    if (m_zoom != 1.0)
        client = client.inflated(kZoomedDamageMargin);
    const TFcRect visible{0, 0, viewport()->width(), viewport()->height()};
    if (client.intersects(visible))
        viewport()->update(fcToQRect(client));
}

void TFlowChartView::fcSelectionChanged() {
    if (m_selectionQueued)
        return;
    m_selectionQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_selectionQueued = false;
            // A screen reader follows the selection: it is the focused item.
            if (QAccessible::isActive() && hasFocus()) {
                if (const TFcObject* selected = m_chart.SelectedObject();
                    selected && m_reading.indexOf && m_reading.indexOf(selected) >= 0) {
                    QAccessibleEvent focus(accessibleItem(*selected), QAccessible::Focus);
                    QAccessible::updateAccessibility(&focus);
                }
            }
            emit selectionChanged();
        },
        Qt::QueuedConnection);
}

void TFlowChartView::setReading(TFcReading reading) {
    m_reading = std::move(reading);
}

QAccessibleInterface* TFlowChartView::accessibleItem(const TFcObject& object) {
    if (const auto found = m_accessibleIds.find(&object); found != m_accessibleIds.end())
        return QAccessible::accessibleInterface(found->second);
    auto* item = new TFcAccessibleItem(*this, object);
    m_accessibleIds.emplace(&object, QAccessible::registerAccessibleInterface(item));
    return item;
}

QRect TFlowChartView::viewportRect(const TFcObject& object) const {
    return fcToQRect(toViewport(object.BoundsRect()));
}

void TFlowChartView::fcRemoving(const TFcObject& object) {
    if (const auto found = m_accessibleIds.find(&object); found != m_accessibleIds.end()) {
        QAccessible::deleteAccessibleInterface(found->second);
        m_accessibleIds.erase(found);
    }
    m_details.erase(&object);
    // The object's area is repainted by its removal; its label and its mark beside it are not.
    if (m_sideLabels.erase(&object) > 0)
        updateCanvasArea(sideLabelRect(object));
    if (m_marks.erase(&object) > 0)
        updateCanvasArea(markRect(object).inflated(1));
}

// ---------------------------------------------------------------------------------------------
// Marks and side labels

TFcRect TFlowChartView::markRect(const TFcObject& object) {
    const TFcRect b = object.BoundsRect();
    const int left = b.right + kMarkGap;
    const int top = b.top + (b.height() - kMarkSize) / 2;
    return {left, top, left + kMarkSize, top + kMarkSize};
}

TFcRect TFlowChartView::sideLabelRect(const TFcObject& object) {
    const TFcRect b = object.BoundsRect();
    const int right = b.left - kSideLabelGap;
    return {right - kSideLabelWidth, b.top, right, b.bottom};
}

void TFlowChartView::setMarks(TFcMarks marks) {
    if (marks == m_marks)
        return;
    m_marks = std::move(marks);
    viewport()->update();
}

void TFlowChartView::setSideLabels(TFcSideLabels labels) {
    if (labels == m_sideLabels)
        return;
    m_sideLabels = std::move(labels);
    viewport()->update();
}

QRect TFlowChartView::markDot(const TFcObject& object) const {
    return fcToQRect(atLeast(toViewport(markRect(object)), kMarkMinPixels));
}

void TFlowChartView::setDetailSource(TFcDetailSource source) {
    m_detailSource = std::move(source);
    m_details.clear();
    viewport()->update();
}

const TFcDetail& TFlowChartView::detailOf(const TFcObject& object) const {
    static const TFcDetail none;
    if (!m_detailSource)
        return none;
    const auto found = m_details.find(&object);
    if (found != m_details.end() && found->second.kind == object.Kind &&
        found->second.payload == object.Payload)
        return found->second.detail;
    // Only painted objects are asked for, so the cache holds about a screenful; objects that
    // went leave their entries until it is emptied.
    if (m_details.size() >= kDetailCacheSize)
        m_details.clear();
    CachedDetail& entry = m_details[&object];
    entry = {object.Kind, object.Payload, m_detailSource(object)};
    return entry.detail;
}

QString TFlowChartView::toolTipAt(QPoint viewportPoint) const {
    const TFcHit hit = m_chart.HitTest(canvasPoint(viewportPoint));
    if (const TFcObject* o = hit.object ? hit.object : hit.nearObject) {
        QString tip = detailOf(*o).tip;
        // A block whose texts are cut to fit shows them whole in its tip, before the rest.
        if (textFitOf(*o).cut) {
            const QString whole = wholeTextOf(*o);
            tip = tip.isEmpty() ? whole : whole + "\n\n" + tip;
        }
        if (const auto found = m_marks.find(o); found != m_marks.end())
            return tip.isEmpty() ? found->second.message : found->second.message + "\n\n" + tip;
        if (hit.object && !tip.isEmpty())
            return tip;
    }
    // The dot itself, beside its object, as large as it is painted.
    for (const auto& [object, mark] : m_marks)
        if (markDot(*object).adjusted(-1, -1, 1, 1).contains(viewportPoint))
            return mark.message;
    return {};
}

bool TFlowChartView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // Hovering a marked block shows what is wrong with it.
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void TFlowChartView::fcScrolled() {
    viewport()->update();
    syncScrollBars();
}

void TFlowChartView::queueScrollBarSync() {
    if (m_syncQueued)
        return;
    m_syncQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_syncQueued = false;
            syncScrollBars();
        },
        Qt::QueuedConnection);
}

void TFlowChartView::syncScrollBars() {
    // The bars count zoomed pixels: their values are the zoomed scroll position.
    const TFcRect lim = m_chart.ScrollLimits();
    const QPoint pos = scrollOffset();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // The limits may have pinned the position: what is on screen was painted elsewhere.
    if (h->value() != pos.x() || v->value() != pos.y())
        viewport()->update();
    m_syncingBars = true;
    h->setRange(zoomed(lim.left), zoomed(lim.right));
    h->setPageStep(std::max(1, viewport()->width()));
    h->setValue(pos.x());
    v->setRange(zoomed(lim.top), zoomed(lim.bottom));
    v->setPageStep(std::max(1, viewport()->height()));
    v->setValue(pos.y());
    m_syncingBars = false;
}

void TFlowChartView::scrollContentsBy(int, int) {
    if (m_syncingBars)
        return;
    // The user moved a scroll bar: the model's position follows (and reports back). Zoomed in,
    // a canvas unit is several pixels: the bars settle on the unit's pixel.
    const auto unitNear = [this](int pixel) {
        return static_cast<int>(std::lround(pixel / m_zoom));
    };
    m_chart.ScrollTo(unitNear(horizontalScrollBar()->value()),
                     unitNear(verticalScrollBar()->value()));
    syncScrollBars();
}

void TFlowChartView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    applyClientSize();
    syncScrollBars();
}

// ---------------------------------------------------------------------------------------------
// Mouse and keyboard: the model decides, the view shows the drag feedback.

QPoint TFlowChartView::clampToViewport(QPoint p) const {
    // The pointer stays confined to the canvas while a drag lasts.
    return {std::clamp(p.x(), 0, std::max(0, viewport()->width() - 1)),
            std::clamp(p.y(), 0, std::max(0, viewport()->height() - 1))};
}

TFcRect TFlowChartView::dragFeedbackArea() const {
    // In zoomed coordinates (the viewport's without the scroll offset): the outlines and the
    // frame are drawn in pixels around the zoomed rectangles.
    const TFcDrag& d = m_chart.Drag();
    const QPoint o = scrollOffset();
    TFcRect area;
    switch (d.kind) {
    case TFcDrag::Moving:
    case TFcDrag::Resizing:
        for (const TFcRect& r : d.outlines)
            area = area.united(atLeastOnePixel(toViewport(r)).inflated(1));
        if (!d.target.isEmpty())
            area = area.united(toViewport(d.target).inflated(kDropTargetPen));
        break;
    case TFcDrag::Connecting: {
        const QPoint a = viewportPoint(d.lineFrom), b = viewportPoint(d.lineTo);
        const std::array<TFcPoint, 2> ends{{{a.x(), a.y()}, {b.x(), b.y()}}};
        area = fcPointsBounds(ends).inflated(1);
        break;
    }
    default:
        break;
    }
    return area.isEmpty() ? area : area.translated(o.x(), o.y());
}

void TFlowChartView::refreshDragFeedback() {
    const TFcRect now = dragFeedbackArea();
    if (now == m_feedbackArea)
        return;
    const QPoint o = scrollOffset();
    if (!m_feedbackArea.isEmpty())
        viewport()->update(fcToQRect(m_feedbackArea.translated(-o.x(), -o.y())));
    if (!now.isEmpty())
        viewport()->update(fcToQRect(now.translated(-o.x(), -o.y())));
    m_feedbackArea = now;
}

void TFlowChartView::cancelDrag() {
    if (m_chart.Drag().kind == TFcDrag::None)
        return;
    m_chart.CancelDrag();
    refreshDragFeedback();
}

void TFlowChartView::updateCursor(QPoint viewportPoint) {
    // The pointer over a mark of the selected object says which way a drag would resize it.
    static const Qt::CursorShape shapes[8] = {
        Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
        Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    int mark = -1;
    if (const TFcObject* s = m_chart.SelectedObject();
        s && s->Visible() && (m_chart.Options & fcoCanDrag) && (m_chart.Options & fcoCanResize) &&
        showsSelection())
        mark = fcSelectionMarkAt(s->BoundsRect(), canvasPoint(viewportPoint));
    if (mark >= 0)
        viewport()->setCursor(shapes[mark]);
    else
        viewport()->unsetCursor();
}

void TFlowChartView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return; // other buttons only give the canvas the focus
    m_pressPoint = event->position().toPoint();
    m_chart.MouseDown(clientPoint(m_pressPoint), fcShiftFromQt(event->modifiers()));
    refreshDragFeedback();
}

void TFlowChartView::mouseMoveEvent(QMouseEvent* event) {
    if (m_chart.Drag().kind == TFcDrag::None) {
        updateCursor(event->position().toPoint());
        return;
    }
    if (!(event->buttons() & Qt::LeftButton)) {
        // The release went elsewhere (the window lost the mouse): the drag is over, undone.
        cancelDrag();
        return;
    }
    const QPoint p = clampToViewport(event->position().toPoint());
    // Zoomed out, a pixel of a shaky hand is several canvas units: still a click.
    if (m_chart.Drag().kind == TFcDrag::Pressed &&
        (p - m_pressPoint).manhattanLength() <= kDragThresholdPixels)
        return;
    m_chart.MouseMove(clientPoint(p));
    refreshDragFeedback();
}

void TFlowChartView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    QPoint p = clampToViewport(event->position().toPoint());
    if (m_chart.Drag().kind == TFcDrag::Pressed &&
        (p - m_pressPoint).manhattanLength() <= kDragThresholdPixels)
        p = m_pressPoint;
    m_chart.MouseUp(clientPoint(p));
    refreshDragFeedback();
}

void TFlowChartView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_chart.DblClick();
    emit dblClick();
}

void TFlowChartView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // The wheel alone scrolls.
        m_wheelZoomDelta = 0;
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // Ctrl+wheel: one zoom step a notch, around the pointer. A fine-grained wheel (a touch
    // pad) adds up its small turns to notches.
    m_wheelZoomDelta += event->angleDelta().y();
    const QPoint anchor = event->position().toPoint();
    for (; m_wheelZoomDelta >= kWheelNotch; m_wheelZoomDelta -= kWheelNotch)
        zoomStep(+1, anchor);
    for (; m_wheelZoomDelta <= -kWheelNotch; m_wheelZoomDelta += kWheelNotch)
        zoomStep(-1, anchor);
    event->accept();
}

void TFlowChartView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_chart.Drag().kind != TFcDrag::None) {
        // Escape drops a drag in progress: nothing moves, resizes or connects.
        cancelDrag();
        event->accept();
        return;
    }
    TFcKey key;
    if (!fcKeyFromQt(event->key(), key)) {
        event->ignore();
        return;
    }
    // Keys the canvas knows are its own even when they do nothing here (Delete, an arrow
    // without a selection): they never scroll the area nor move the focus.
    m_chart.KeyDown(key, fcShiftFromQt(event->modifiers()));
    event->accept();
}

void TFlowChartView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    if (m_chart.Options & fcoHideSelection)
        viewport()->update();
}

void TFlowChartView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    cancelDrag(); // a drag never outlives the focus (another window took over)
    if (m_chart.Options & fcoHideSelection)
        viewport()->update();
}

bool TFlowChartView::showsSelection() const {
    return !(m_chart.Options & fcoHideSelection) || hasFocus();
}

// ---------------------------------------------------------------------------------------------
// Painting
