#include "platform/export/ChartExport.h"

#include "canvas/FcGeometry.h"
#include "canvas/view/FlowChartView.h"
#include "platform/text/CodePage.h"
#include "records/BlockCatalog.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <vector>

namespace platform {

namespace {

// Canvas units left around the chart in a picture.
constexpr int kMargin = 12;
// What pages are drawn at: one canvas unit a pixel of a 96 dpi screen.
constexpr int kPageResolution = 96;
constexpr int kHeadPoints = 10; // the title's and the page number's size
// Canvas units to pixels of a page at most: a block's caption, at least 9 pixels on screen,
// is then at least 9 points on paper (9 x 1.34 x 72 / 96).
constexpr double kPageZoom = 1.34;

// Pictures and pages are white where the canvas is blue: they go on paper.
const QColor kPaper = Qt::white;

constexpr const char* kUnknownFormat =
    QT_TRANSLATE_NOOP("platform::ChartExport", "Unknown format.");

// A text of this file in the interface's language (each marked where it is written).
QString exportText(const char* text) {
    return QCoreApplication::translate("platform::ChartExport", text);
}

// Paints into a new file beside path that takes its place once complete, through the files
// module: a pipe, a device or a read-only file named path is refused and stays as it is.
template <typename Paint> files::TStatus writeWhole(const QString& path, Paint paint) {
    return files::ReplaceFileWith(fromQString(path), [&](int fd) -> std::optional<files::TMessage> {
        QFile file;
        if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
            return files::Value(fromQString(file.errorString()));
        QString problem = paint(file);
        if (problem.isEmpty() && (!file.flush() || file.error() != QFileDevice::NoError))
            problem = file.errorString();
        if (!problem.isEmpty())
            return files::Value(fromQString(problem));
        return std::nullopt;
    });
}

// Insertion spots are for editing: on paper the line runs on through them.
bool isSpot(const TFcObject& object) {
    return object.Kind == KindSpotMarker;
}

} // namespace

std::optional<TExportFormat> ExportFormatFor(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return TExportFormat::Png;
    if (suffix == QLatin1String("svg"))
        return TExportFormat::Svg;
    if (suffix == QLatin1String("pdf"))
        return TExportFormat::Pdf;
    return std::nullopt;
}

TFcRect ChartExportArea(const TFlowChartView& view) {
    TFcRect area;
    bool any = false;
    for (const TFcObject& o : view.chart().Objects()) {
        if (!o.Visible() || o.Width() <= 0 || o.Height() <= 0)
            continue;
        area = any ? area.united(o.BoundsRect()) : o.BoundsRect();
        any = true;
    }
    return area.inflated(kMargin);
}

namespace {

QPageLayout pageLayout(const QPageSize& size) {
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

// Where the chart goes on the pages of a device: the head and foot lines, the body between
// them, the canvas units to device pixels, and the canvas line each page starts at.
struct PagePlan {
    QRect page;
    QFont headFont;
    int head = 0;
    QRect body;
    double scale = 1;
    TFcRect area;
    std::vector<int> tops;
};

PagePlan planPages(const TFlowChartView& view, QPagedPaintDevice& device, const QFont& font) {
    PagePlan plan;
    plan.area = ChartExportArea(view);
    plan.page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    plan.headFont = font;
    plan.headFont.setPointSize(kHeadPoints);
    plan.head = QFontMetrics(plan.headFont, &device).height() * 2;
    plan.body = QRect(plan.page.left(), plan.page.top() + plan.head, plan.page.width(),
                      plan.page.height() - 2 * plan.head);
    // Canvas units to device pixels: large enough to read on paper, smaller where too wide.
    const double size = static_cast<double>(device.logicalDpiX()) / kPageResolution * kPageZoom;
    plan.scale = std::min(size, static_cast<double>(plan.body.width()) / plan.area.width());
    std::vector<TFcRect> objects;
    for (const TFcObject& o : view.chart().Objects())
        objects.push_back(o.BoundsRect());
    plan.tops = fcPageTops(objects, plan.area.top, plan.area.bottom,
                           static_cast<int>(plan.body.height() / plan.scale));
    return plan;
}

} // namespace

int ChartPageCount(const TFlowChartView& view, const QPageSize& pageSize) {
    QBuffer nowhere;
    nowhere.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&nowhere);
    pdf.setResolution(kPageResolution * 3);
    pdf.setPageLayout(pageLayout(pageSize));
    return static_cast<int>(planPages(view, pdf, QGuiApplication::font()).tops.size());
}

int PaintChartPages(TFlowChartView& view, QPainter& p, QPagedPaintDevice& device,
                    const QString& title) {
    const PagePlan plan = planPages(view, device, p.font());
    const TFcRect& area = plan.area;
    const int pages = static_cast<int>(plan.tops.size());
    TFlowChartView::TFcRenderOptions paper;
    paper.background = kPaper;
    paper.bridged = isSpot;
    // Drawn at the device's own size where it can be, so shapes and pictures stay sharp.
    paper.zoom = std::min(plan.scale, TFlowChartView::kMaxZoom);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            device.newPage();
        p.save();
        p.setFont(plan.headFont);
        p.setPen(Qt::black);
        p.drawText(QRect(plan.page.left(), plan.page.top(), plan.page.width(), plan.head),
                   Qt::AlignLeft | Qt::AlignTop, title);
        p.drawText(
            QRect(plan.page.left(), plan.page.bottom() - plan.head, plan.page.width(), plan.head),
            Qt::AlignHCenter | Qt::AlignBottom,
            exportText(QT_TRANSLATE_NOOP("platform::ChartExport", "Page %1 of %2"))
                .arg(i + 1)
                .arg(pages));
        const int bottom = i + 1 < pages ? plan.tops[i + 1] : area.bottom;
        const TFcRect strip{area.left, plan.tops[i], area.right, bottom};
        // Centred across the page, from the top of the body.
        const double left = plan.body.left() + (plan.body.width() - area.width() * plan.scale) / 2;
        p.translate(left, plan.body.top());
        p.scale(plan.scale / paper.zoom, plan.scale / paper.zoom);
        view.renderArea(p, strip, paper);
        p.restore();
    }
    return pages;
}

std::optional<QString> ExportRefusal(const TFlowChartView& view, TExportFormat format,
                                     const TExportOptions& options) {
    const TFcRect area = ChartExportArea(view);
    if (format == TExportFormat::Pdf) {
        const int pages = ChartPageCount(view, QPageSize(QPageSize::A4));
        if (pages <= kMaxExportPages)
            return std::nullopt;
        return exportText(
                   QT_TRANSLATE_NOOP(
                       "platform::ChartExport",
                       "The chart would take %1 pages; at most %2 pages are written at once. "
                       "Export a part of the chart (copy its blocks into a new chart)."))
            .arg(pages)
            .arg(kMaxExportPages);
    }
    const auto fits = [](double width, double height) {
        return width <= kMaxPictureSide && height <= kMaxPictureSide &&
               width * height <= kMaxPicturePixels;
    };
    const double scale = format == TExportFormat::Png ? options.scale : 1;
    const double width = area.width() * scale, height = area.height() * scale;
    if (fits(width, height))
        return std::nullopt;
    return exportText(
               QT_TRANSLATE_NOOP(
                   "platform::ChartExport",
                   "The picture would be %1 x %2 pixels; a picture may be at most %3 pixels "
                   "on a side and %4 million pixels in all. Export it as PDF pages instead%5."))
        .arg(static_cast<qint64>(width))
        .arg(static_cast<qint64>(height))
        .arg(kMaxPictureSide)
        .arg(kMaxPicturePixels / 1000000)
        .arg(scale > 1 && fits(area.width(), area.height())
                 ? exportText(QT_TRANSLATE_NOOP("platform::ChartExport", ", or at a smaller scale"))
                 : QString());
}

files::TStatus ExportChart(TFlowChartView& view, const QString& path, TExportFormat format,
                           const QString& title, const TExportOptions& options) {
    if (const std::optional<QString> refusal = ExportRefusal(view, format, options))
        return files::Error(files::FileError("write", fromQString(path), fromQString(*refusal)));
    const TFcRect area = ChartExportArea(view);
    TFlowChartView::TFcRenderOptions paper;
    paper.background = kPaper;
    paper.bridged = isSpot;
    switch (format) {
    case TExportFormat::Png:
        return writeWhole(path, [&](QFile& file) {
            paper.zoom = options.scale;
            const QSize size(qRound(area.width() * paper.zoom), qRound(area.height() * paper.zoom));
            QImage image(size, QImage::Format_RGB32);
            if (image.isNull())
                return exportText(QT_TRANSLATE_NOOP("platform::ChartExport",
                                                    "There is not enough memory for the picture."));
            image.fill(kPaper);
            QPainter p(&image);
            view.renderArea(p, area, paper);
            p.end();
            return image.save(&file, "PNG")
                       ? QString()
                       : exportText(QT_TRANSLATE_NOOP("platform::ChartExport",
                                                      "The picture could not be encoded."));
        });
    case TExportFormat::Svg:
        return writeWhole(path, [&](QFile& file) {
            const QSize size(area.width(), area.height());
            QSvgGenerator svg;
            svg.setOutputDevice(&file);
            svg.setSize(size);
            svg.setViewBox(QRect(QPoint(0, 0), size));
            svg.setResolution(kPageResolution);
            svg.setTitle(title);
            QPainter p;
            if (!p.begin(&svg))
                return exportText(QT_TRANSLATE_NOOP("platform::ChartExport",
                                                    "The drawing could not be started."));
            view.renderArea(p, area, paper);
            p.end();
            return QString();
        });
    case TExportFormat::Pdf:
        return writeWhole(path, [&](QFile& file) {
            QPdfWriter pdf(&file);
            pdf.setTitle(title);
            pdf.setCreator(QStringLiteral("ZOLVANE FlowChart"));
            pdf.setResolution(kPageResolution * 3);
            pdf.setPageLayout(pageLayout(QPageSize(QPageSize::A4)));
            QPainter p;
            if (!p.begin(&pdf))
                return exportText(QT_TRANSLATE_NOOP("platform::ChartExport",
                                                    "The document could not be started."));
            PaintChartPages(view, p, pdf, title);
            p.end();
            return QString();
        });
    }
    return files::Error(
        files::FileError("write", fromQString(path), fromQString(exportText(kUnknownFormat))));
}

} // namespace platform
