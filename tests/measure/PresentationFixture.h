#pragma once
// What the presentation-window tests share: a host with the windows it lists, a sensor
// window with a curve and point markers that feeds a presentation window, a processing
// table, and the file dialog of an export answered by the test.
#include "MeasureWindowFixture.h"
#include "common/FileDialogAnswer.h"
#include "measure/PresentationHost.h"
#include "measure/ProcessTable.h"
#include "platform/plot/XYPlot.h"
#include "processing/RecordTable.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

class FixturePresentationHost : public PresentationHost
{
public:
    QList<TfmMeasureMDI *> PresentationSources() const override { return windows; }
    bool KeepCurvesAtStart() const override { return continueCurve; }
    PresentationTable *PresentationProcess() const override { return process; }

    QList<TfmMeasureMDI *> windows;
    bool continueCurve = false;
    PresentationTable *process = nullptr;
};

// A sensor window with its own plot, first curve and the two point markers.
class SourceWindow : public TfmMeasureMDI, public PresentationSource
{
public:
    SourceWindow(const QString &caption, int tag)
    {
        setWindowTitle(caption);
        Tag = tag;
        Plot0 = new XYPlot(this);
        Line0 = new XYLine(Plot0);
        LineMarker0 = new LineMarker(Plot0);
        LineMarker0->SetPenColor(PlotColors::Yellow);
        StaticMarker0 = new LineMarker(Plot0);
        StaticMarker0->SetPenColor(PlotColors::Lime);
    }
    XYLine *SourceLine() override { return Line0; }
    LineMarker *SourceLineMarker() override { return LineMarker0; }
    LineMarker *SourceStaticMarker() override { return StaticMarker0; }

    XYPlot *Plot0;
    XYLine *Line0;
    LineMarker *LineMarker0;
    LineMarker *StaticMarker0;
};

class FixtureProcess : public PresentationTable
{
public:
    int TableMode() const override { return mode; }
    void SetTableMode(int m) override
    {
        modes.append(m);
        mode = m;
    }
    RecordTable &Table() override { return table; }

    int mode = TableMode::Append;
    QList<int> modes;
    RecordTable table;
};

// Answers the next modal file dialog with `fileName`, or cancels it when empty.
inline void AnswerFileDialog(const QString &fileName)
{
    QTimer::singleShot(0, [fileName] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (fileName.isEmpty()) {
            dialog->reject();
            return;
        }
        TypeAndAccept(dialog, fileName);
    });
}

// Saves a picture of the widget under the test build folder for people to look at.
inline void SaveScreenshot(QWidget &widget, const QString &name)
{
    const QString folder = QStringLiteral(VELTRIN_TEST_BIN_DIR "/screenshots");
    QDir().mkpath(folder);
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    EXPECT_TRUE(widget.grab().save(file));
    std::printf("screenshot: %s\n", qPrintable(file));
}
