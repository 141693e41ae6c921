// The chart written as PNG, SVG and PDF, read back by readers that know those formats.
#include "platform/export/ChartExport.h"

#include "../support/PdfPages.h"
#include "canvas/view/FlowChartView.h"
#include "chart/Chart.h"
#include "chart/ChartFile.h"
#include "platform/export/ChartView.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

using platform::TExportFormat;

constexpr int kWait = 5;

class ChartExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        platform::PrepareChartView(view);
        chart = std::make_unique<TChart>(view.chart());
        chart->NewChart();
    }
    void addBlocks(int count) {
        for (int i = 0; i < count; ++i)
            chart->AppendBlock(kWait);
        chart->Relayout();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // The size the chart takes on the canvas, from BEGIN to the end panel, with the margin.
    QSize chartSize() const {
        const TFcRect top = chart->StartObject()->BoundsRect();
        const TFcRect bottom = chart->EndObject()->BoundsRect();
        return {top.width() + 24, bottom.bottom - top.top + 24};
    }
    QTemporaryDir dir;
    TFlowChartView view;
    std::unique_ptr<TChart> chart;
};

TEST(ExportFormat, ComesFromTheExtensionWhateverItsCase) {
    struct Case {
        const char* path;
        std::optional<TExportFormat> format;
    };
    const Case cases[] = {{"a.png", TExportFormat::Png}, {"b/c.SVG", TExportFormat::Svg},
                          {"d.Pdf", TExportFormat::Pdf}, {"e.jpg", std::nullopt},
                          {"png", std::nullopt},         {"f.png.txt", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(platform::ExportFormatFor(c.path), c.format) << c.path;
}

// Pixels of one colour in an image.
int countColor(const QImage& image, const QColor& color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == color ? 1 : 0;
    return n;
}

TEST_F(ChartExportTest, APngIsTheChartAtTwiceItsSizeOnWhiteWithoutInsertionSpots) {
    addBlocks(3);
    const TFcRect first = chart->BlockAt(1)->BoundsRect();
    const TFcRect area = platform::ChartExportArea(view);
    const QColor teal(0, 128, 128), spotCream(255, 235, 170);
    for (const int scale : {2, 1, 3}) {
        const QString file = path(QString("chart%1.png").arg(scale));
        platform::TExportOptions options;
        options.scale = scale;
        if (scale == 2)
            ASSERT_TRUE(platform::ExportChart(view, file, TExportFormat::Png, "chart.lcs"));
        else
            ASSERT_TRUE(
                platform::ExportChart(view, file, TExportFormat::Png, "chart.lcs", options));
        QImage image(file, "PNG");
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), chartSize() * scale) << "scale " << scale;
        EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white)) << "paper, not the canvas's blue";
        // A Wait block's teal in the middle of the first block.
        EXPECT_EQ(image.pixelColor((first.left - area.left + 5) * scale,
                                   (first.top - area.top + 3) * scale),
                  teal);
        EXPECT_EQ(countColor(image, spotCream), 0) << "no insertion spot on paper";
    }
    // Where the spot under the first block was, the line runs on.
    const TFcObject* spot = chart->SpotMarkerAt(1);
    ASSERT_NE(spot, nullptr);
    QImage image(path("chart1.png"), "PNG");
    const int x = spot->Left() + spot->Width() / 2 - area.left;
    for (int y = spot->Top(); y < spot->Top() + spot->Height(); ++y)
        EXPECT_EQ(image.pixelColor(x, y - area.top), QColor(Qt::black)) << "row " << y;
}

TEST_F(ChartExportTest, AnSvgParsesAndHasTheChartsSize) {
    addBlocks(3);
    ASSERT_TRUE(platform::ExportChart(view, path("chart.svg"), TExportFormat::Svg, "chart.lcs"));
    QFile file(path("chart.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString width, height;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("svg")) {
            width = xml.attributes().value("width").toString();
            height = xml.attributes().value("height").toString();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_FALSE(width.isEmpty());
    QSvgRenderer svg(path("chart.svg"));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBox().size(), chartSize());
}

TEST_F(ChartExportTest, APdfCutsATallChartIntoNumberedPages) {
    struct Case {
        int blocks;
        int pages;
    };
    // An A4 page holds about eleven blocks at the size where their captions read on paper.
    for (const Case& c : {Case{2, 1}, Case{40, 4}}) {
        chart->NewChart();
        addBlocks(c.blocks);
        const QString file = path(QString("chart%1.pdf").arg(c.blocks));
        ASSERT_TRUE(platform::ExportChart(view, file, TExportFormat::Pdf, "chart.lcs"));
        EXPECT_EQ(pdfPageCount(file), c.pages) << c.blocks << " blocks";
    }
}

TEST_F(ChartExportTest, AFileThatCannotBeWrittenSaysWhyAndLeavesWhatWasThere) {
    addBlocks(1);
    // A folder that does not exist.
    const files::TStatus missing =
        platform::ExportChart(view, path("no/such/chart.png"), TExportFormat::Png, "x");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("Cannot create file"), std::string::npos) << missing.error();
    EXPECT_NE(missing.error().find("chart.png"), std::string::npos) << missing.error();
    // A folder where the file should be: refused, the folder untouched.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.pdf"));
    EXPECT_FALSE(platform::ExportChart(view, path("taken.pdf"), TExportFormat::Pdf, "x"));
    EXPECT_TRUE(QFileInfo(path("taken.pdf")).isDir());
}

TEST_F(ChartExportTest, AnSvgKeepsEveryTextAsTextInTheProgramsFace) {
    addBlocks(2);
    ASSERT_TRUE(platform::ExportChart(view, path("chart.svg"), TExportFormat::Svg, "chart.lcs"));
    QFile file(path("chart.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList texts, faces;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("text")) {
            faces << xml.attributes().value("font-family").toString();
            texts << xml.readElementText();
        }
    }
    EXPECT_EQ(texts.count("Wait"), 2) << texts.join(", ").toStdString();
    EXPECT_EQ(texts.count("BEGIN"), 1);
    EXPECT_GE(texts.count("WAIT 0"), 2) << "each block's value: " << texts.join(", ").toStdString();
    EXPECT_FALSE(faces.isEmpty());
    for (const QString& face : faces)
        EXPECT_EQ(face, "Liberation Mono");
}

// A picture past the stated size is refused at once, naming the limit and what to do instead;
// nothing is written.
TEST_F(ChartExportTest, APictureTooLargeIsRefusedBeforeAnythingIsWritten) {
    addBlocks(500);
    const QString file = path("big.png");
    const files::TStatus refused = platform::ExportChart(view, file, TExportFormat::Png, "x");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("at most 60000 pixels on a side"), std::string::npos)
        << refused.error();
    EXPECT_NE(refused.error().find("PDF"), std::string::npos) << refused.error();
    EXPECT_NE(refused.error().find("smaller scale"), std::string::npos) << refused.error();
    EXPECT_EQ(refused.error().find('\n'), std::string::npos) << "one line";
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // At a smaller scale the same chart fits.
    platform::TExportOptions small;
    small.scale = 1;
    EXPECT_FALSE(platform::ExportRefusal(view, TExportFormat::Png, small));
    EXPECT_TRUE(platform::ExportRefusal(view, TExportFormat::Svg).has_value() ==
                (platform::ChartExportArea(view).height() > platform::kMaxPictureSide));
}

// What is not a regular file is never replaced by a picture: a pipe, a link to one, a
// read-only file; each is refused and left as it was.
TEST_F(ChartExportTest, OnlyARegularFileTheUserMayWriteIsReplaced) {
    addBlocks(1);
    const QString fifo = path("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = path("link.svg");
    ASSERT_TRUE(QFile::link(fifo, link));
    const QString readOnly = path("kept.pdf");
    {
        QFile kept(readOnly);
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write("old");
    }
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner));
    struct Case {
        QString path;
        TExportFormat format;
    };
    for (const Case& c : {Case{fifo, TExportFormat::Png}, Case{link, TExportFormat::Svg},
                          Case{readOnly, TExportFormat::Pdf}}) {
        const files::TStatus written = platform::ExportChart(view, c.path, c.format, "x");
        EXPECT_FALSE(written) << c.path.toStdString();
    }
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile()) << "still a pipe";
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QFile kept(readOnly);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
}

} // namespace
