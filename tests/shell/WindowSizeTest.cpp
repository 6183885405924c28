// A measurement window opens at a size that shows its plot: made by the factory or by
// ticking the sensor's line in a shown main window, over an emulated hub. A picture is
// written to screenshots/ticked-window.png in the test build folder.
#include "SensorHubFixture.h"

#include "measure/MeasureMDIFM.h"
#include "platform/plot/XYPlot.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTreeWidget>
#include <memory>

namespace
{

// Qt's painting warnings while windows open: a plot collapsed to nothing cannot be painted.
QStringList &warnings()
{
    static QStringList list;
    return list;
}

void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg && type != QtInfoMsg && text.contains(QLatin1String("paint"), Qt::CaseInsensitive))
        warnings().append(text);
}

class WindowSizeTest : public SensorHubFixture
{
public:
    void SetUp() override
    {
        SetUpHub();
        ASSERT_NO_FATAL_FAILURE(StartHub());
        MakeMain();
        main->resize(1200, 800);
        main->show();
        main->Timer("tmStartup")->stop(); // the test searches itself
        main->acMeasureConnectExecute();
        ASSERT_NE(main->FindMeasureWindow(kSensorPort), nullptr);
        warnings().clear();
        previous = qInstallMessageHandler(recordWarning);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previous);
        SensorHubFixture::TearDown();
    }
    QTreeWidgetItem *line() const { return main->SensorList()->topLevelItem(kSensorPort); }

    QtMessageHandler previous = nullptr;
};

} // namespace

TEST_F(WindowSizeTest, ANewWindowShowsItsPlotAtOnce)
{
    const struct {
        const char *how;
        std::function<TfmMeasureMDI *(WindowSizeTest &)> open;
    } cases[] = {
        {"ticking the line",
         [](WindowSizeTest &t) {
             t.line()->setCheckState(0, Qt::Checked);
             return t.main->FindMeasureWindow(kSensorPort);
         }},
        {"the factory",
         [](WindowSizeTest &t) { return WindowFactory::CreateMeasureWindow(*t.main, t.line()); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        line()->setCheckState(0, Qt::Unchecked);
        ASSERT_TRUE(WaitUntil([&] { return main->MeasureWindows().isEmpty(); }, 5000));
        QPointer<TfmMeasureMDI> window = c.open(*this);
        ASSERT_NE(window, nullptr);
        QApplication::processEvents();
        ASSERT_NE(window, nullptr);
        // At least the size the form is made with (its tool bar may ask for more width).
        EXPECT_GE(window->height(), 293) << window->width() << "x" << window->height();
        EXPECT_GE(window->width(), 426) << window->width() << "x" << window->height();
        auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(main->MdiArea()->viewport()->rect().contains(frame->geometry()));
        const XYPlot *plot = window->findChild<XYPlot *>();
        ASSERT_NE(plot, nullptr);
        EXPECT_GE(plot->height(), 150);
        const QString dir = QStringLiteral(VELTRIN_TEST_BIN_DIR "/screenshots");
        QDir().mkpath(dir);
        EXPECT_TRUE(main->grab().save(dir + QStringLiteral("/ticked-window.png")));
        EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
        warnings().clear();
        for (const ShownBox &box : BoxRecorder::boxes())
            ADD_FAILURE() << box.text.toStdString();
        BoxRecorder::boxes().clear();
        window->close();
        ASSERT_TRUE(WaitUntil([&] { return main->MeasureWindows().isEmpty(); }, 5000));
    }
}
