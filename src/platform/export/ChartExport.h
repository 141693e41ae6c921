#pragma once

// The chart as a picture (PNG, SVG) or as pages (PDF, a printer): what a worksheet needs.

#include "files/Files.h"

#include <QString>
#include <optional>

class QPageSize;
class QPagedPaintDevice;
class QPainter;
class TFlowChartView;
struct TFcRect;

namespace platform {

enum class TExportFormat { Png, Svg, Pdf };

// The format a file name asks for by its extension, whatever its case; nothing for another.
std::optional<TExportFormat> ExportFormatFor(const QString& path);

// The part of the canvas an export shows: every object, with a margin around them.
TFcRect ChartExportArea(const TFlowChartView& view);

// The largest picture written: pixels on a side, and in all (a PNG is held whole in memory
// while it is made, 4 bytes a pixel); the most pages of one PDF.
inline constexpr int kMaxPictureSide = 60000;
inline constexpr double kMaxPicturePixels = 40e6;
inline constexpr int kMaxExportPages = 2000;

struct TExportOptions {
    int scale = 2; // PNG pixels per canvas unit (1 to 4): twice the screen's by default
};

// Why the chart cannot be written in that format, before anything is written (a picture or a
// document past the limits above, with what to do instead); nothing when it can.
std::optional<QString> ExportRefusal(const TFlowChartView& view, TExportFormat format,
                                     const TExportOptions& options = {});

// Writes the chart the view shows to path, as on paper: every block with its caption and value,
// no insertion spots, no selection, on white. PNG at options.scale times the chart's size, SVG at
// its size with its texts kept as text, PDF on A4 pages headed by the title with page numbers at
// the foot. The file is replaced whole only once it is written, through the files module (a
// pipe, a device or a read-only file is refused). The error names the file and why.
files::TStatus ExportChart(TFlowChartView& view, const QString& path, TExportFormat format,
                           const QString& title, const TExportOptions& options = {});

// Paints the chart onto the pages of device with painter p, which is open on it: the title at
// the head of each page, "Page N of M" at its foot, the chart large enough that a caption is
// at least 9 points (smaller only where it is wider than the page), cut between blocks, as on
// paper (no insertion spots). Returns the number of pages.
int PaintChartPages(TFlowChartView& view, QPainter& p, QPagedPaintDevice& device,
                    const QString& title);
// The number of pages PaintChartPages gives the chart on pages of that size.
int ChartPageCount(const TFlowChartView& view, const QPageSize& pageSize);

} // namespace platform
