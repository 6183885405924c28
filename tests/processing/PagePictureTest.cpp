// The pictures of the processing window's pages that the report editor inserts: each shows
// the page as it stands when it is taken, also right after points arrive, and taking them
// paints nothing of zero size.
#include "catalogue/ExperimentCatalogue.h"
#include "catalogue/ScenarioReader.h"
#include "common/PaintMessages.h"
#include "platform/plot/XYPlot.h"
#include "processing/ProcessChartPage.h"
#include "processing/ProcessFM.h"
#include "processing/RecordTable.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Work 9 of the shipped catalogue: the oscilloscope's discharge curves into the table, drawn
// on the chart page.
tMyExperiment DischargeWork()
{
    const int id = 15;
    tExperimentCatalogue catalogue;
    const QString path = QDir(QStringLiteral(VELTRIN_TEST_DATA_DIR "/../../resources/scenario"))
                             .filePath(QStringLiteral("%1scn.ini").arg(id, 3, 10, QLatin1Char('0')));
    EXPECT_EQ(ScenarioReader::ReadScenario(catalogue, id, path), QString());
    return catalogue.Get(id);
}

// A channel's curve written over the table, as the oscilloscope's channel buttons do in the
// rewrite mode.
void PostChannel(TfmProcess &w, double volts)
{
    RecordTable &t = *w.jvmdTable;
    w.ClearTableData();
    for (int k = 0; k < 20; ++k) {
        t.Append();
        t.SetValue(t.FieldIndex(QStringLiteral("_T_R541")), 0.5 * k);
        t.SetValue(t.FieldIndex(QStringLiteral("_R541")), volts * std::exp(-0.1 * k));
        t.Post();
    }
}

QImage StoredPicture(const TfmProcess &w, const QString &caption)
{
    for (int i = 0; i < w.ReportPictureCount(); ++i)
        if (w.ReportPictureCaption(i) == caption)
            return w.ReportPicture(i);
    return {};
}

} // namespace

// Channel 1, then channel 2: the chart page's stored picture is the page after a full
// repaint, whether it was taken on the page as the points arrived or on turning to the page.
TEST(PagePictureTest, AStoredPictureIsThePageAsShown)
{
    const PaintMessages paint;
    TfmProcess w;
    w.Setup(DischargeWork());
    // A font whose chart tool bar fills the chart page as it lies before it is first shown:
    // its plot has no height until then.
    QFont font = w.font();
    font.setPointSize(14);
    w.setFont(font);
    w.resize(760, 420);
    w.show();
    ProcessChartPage *chart = w.ChartPage(0);
    ASSERT_EQ(chart->Plot->height(), 0);
    const QString caption = w.pcProcess->tabText(w.pcProcess->indexOf(chart));

    const auto expectStoredAsShown = [&](const char *when) {
        const QImage stored = StoredPicture(w, caption);
        QApplication::processEvents();
        w.repaint();
        const QImage shown = w.grab().toImage();
        ASSERT_FALSE(stored.isNull()) << when;
        EXPECT_TRUE(stored.convertToFormat(QImage::Format_RGB32) ==
                    shown.convertToFormat(QImage::Format_RGB32))
            << when;
    };

    PostChannel(w, 4.0);
    QApplication::processEvents();
    w.pcProcess->setCurrentWidget(chart);
    expectStoredAsShown("turning to the chart after channel 1");

    PostChannel(w, 2.0);
    expectStoredAsShown("channel 2 posted on the chart page");

    w.pcProcess->setCurrentWidget(w.tsTable);
    PostChannel(w, 4.0);
    w.pcProcess->setCurrentWidget(chart);
    expectStoredAsShown("turning to the chart after channel 1 posted on the table page");

    EXPECT_TRUE(paint.Texts().isEmpty()) << paint.Joined().toStdString();
}
