// What the single-value windows make of their values: the syringe's and the position's
// abscissa and exports, the rotation export, the dust sensor's three uneven series, the hub
// channels' conversions, value range and automatic transfer.
#include "measure/AutoAddLink.h"
#include "measure/CalibratedWindowFixture.h"
#include "measure/DataExport.h"
#include "measure/MeasureWindowFixture.h"
#include "measure/PresentationFeeds.h"
#include "platform/NumberFormat.h"
#include "platform/TextCodec.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/InputQuery.h"
#include "sensors/models/DatAMeasureMDIFM.h"
#include "sensors/models/G547FM.h"
#include "sensors/models/H888FM.h"
#include "sensors/models/S347FM.h"
#include "sensors/models/S547FM.h"
#include "sensors/models/W741FM.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace
{

// Builds each window directly with Tag 0. Exported writes through SaveLinesToFile into the
// fixture's directory and reads the bytes back, so the encoding and line ends are checked along
// with the text.
class SingleValueData : public MeasureWindowTest
{
protected:
    // The export file's bytes: code page 1251, CR LF after each line.
    QByteArray Exported(TfmMeasureMDI &window)
    {
        QStringList lines;
        window.GetDataAsText(lines);
        const QString file = m_dir.filePath(QStringLiteral("export.txt"));
        SaveLinesToFile(lines, file);
        QFile read(file);
        EXPECT_TRUE(read.open(QIODevice::ReadOnly));
        return read.readAll();
    }
    // Expected export text, in the file's form.
    static QByteArray File(const char *text)
    {
        // Encoding first and replacing afterwards turns each LF into CR LF in the bytes that are
        // compared.
        return ToCp1251(QString::fromUtf8(text)).replace("\n", "\r\n");
    }
    template <class W> std::unique_ptr<W> Open(const QString &model)
    {
        host.models[0] = model;
        auto window = std::make_unique<W>();
        window->setWindowTitle(QStringLiteral("0 : ") + model);
        window->Tag = 0;
        window->Init();
        // Cleared after Init, so only message boxes raised by the test's own steps are counted.
        RecordedBoxes().clear();
        return window;
    }
    // Keeps the decimal separator a dot for each test, which is what the expected export texts
    // use.
    DotDecimalSeparator m_dot;
};

// The field-map window as the main window's presentation window.
class RecordingFieldMap : public QWidget, public tFieldMapFeed
{
public:
    // Registers itself as the presentation window in its own modes, so positions reach it only
    // while it is registered.
    RecordingFieldMap() { modes.presentation = this; }
    void SetB(double) override {}
    void SetR(double distance) override { distances.append(distance); }
    TestModes modes;
    QList<double> distances;
};

TEST_F(SingleValueData, SyringeExportsEveryPointOnItsOwnAbscissa)
{
    host.replies[QStringLiteral("CAPTION=?")] = QStringLiteral("V");
    host.replies[QStringLiteral("UNITS=?")] = QStringLiteral("мл");
    auto window = Open<TfmS347>(QStringLiteral("S347"));
    window->StartMeasure();
    window->AddData({1, 2, 3, 4, 5}, 0);
    // The first block lies at 0, 0.02 .. 0.08; the two-point block continues 0.05 after that:
    // 0.13, 0.18.
    window->AddData({6, 7}, 0); // a short block: its points are 0.05 apart
    window->AddData({9}, 1);    // other channels are not the volume
    EXPECT_EQ(Exported(*window),
              File("t, с\tV, мл\n0.0\t1\n0.02\t2\n0.04\t3\n0.06\t4\n0.08\t5\n0.13\t6\n0.18\t7\n"));
    // The status shows 7, the last volume, not the 9 sent on channel 1.
    EXPECT_EQ(window->StatusText(), QStringLiteral("V, мл = 7"));
    window->StopMeasure();
    window->edAVG->setText(QStringLiteral("5"));
    window->StartMeasure();
    window->AddData({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0);
    // Means of five: (1..5) gives 3 and (6..10) gives 8, at 0.0 and 0.05.
    EXPECT_EQ(Exported(*window), File("t, с\tV, мл\n0.0\t3\n0.05\t8\n"));
}

TEST_F(SingleValueData, PositionFeedsTheFieldMapAndExportsItsPoints)
{
    auto window = Open<TfmS547>(QStringLiteral("S547"));
    RecordingFieldMap fieldMap;
    window->StartMeasure();
    window->AddData({1.5, 2.5}, 0);
    window->AddData({4}, 0);
    // Every position goes to SetR in order of arrival, including those of a one-value block.
    EXPECT_EQ(fieldMap.distances, (QList<double>{1.5, 2.5, 4}));
    // The points sit at 0.05, 0.15, 0.25, spaced 0.1 apart.
    EXPECT_EQ(Exported(*window), File("t, с\tX, мм\n0.05\t1.5\n0.15\t2.5\n0.25\t4\n"));
    // Without an open field-map window the positions go nowhere.
    fieldMap.modes.presentation = nullptr;
    window->AddData({5}, 0);
    EXPECT_EQ(fieldMap.distances.size(), 3);
}

TEST_F(SingleValueData, RotationExportNamesTheConfirmedMeasure)
{
    host.replies[QStringLiteral("MEASURE=?")] = QStringLiteral("R");
    auto window = Open<TfmG547>(QStringLiteral("G547"));
    window->edAVG->setText(QStringLiteral("2"));
    window->StartMeasure();
    window->AddData({1, 2, 3.5, 4.5}, 0);
    // Means of two: 1.5 and 4 at 0.02 and 0.06, under the caption "w, рад/с" that the MEASURE=R
    // reply selects.
    EXPECT_EQ(Exported(*window), File("t, с\tw, рад/с\n0.02\t1.5\n0.06\t4\n"));
}

TEST_F(SingleValueData, DustSeriesOfUnevenLength)
{
    auto window = Open<TfmH888>(QStringLiteral("H888"));
    // A period of 1000000 puts successive points 1 s apart: 0.0, 1.0, 2.0.
    window->Period = 1000000;
    window->StartMeasure();
    window->AddData({10, 11, 12}, 0);
    window->AddData({20, 21}, 1);
    window->AddData({30}, 2);
    window->AddData({99}, 3);
    // Channels 0, 1 and 2 are PM 1, PM 2.5 and PM 10, each shown with its last value and a
    // trailing tab; channel 3 is dropped.
    EXPECT_EQ(window->StatusText(),
              QStringLiteral("PM 1, мкг/м^3 = 12\tPM 2.5, мкг/м^3 = 21\tPM 10, мкг/м^3 = 30\t"));
    window->StopMeasure();
    EXPECT_EQ(Exported(*window), File("t, с\tPM 1, мкг/м^3\tPM 2.5, мкг/м^3\tPM 10, мкг/м^3\t\n"
                                      "0.0\t10\t20\t30\t\n1.0\t11\t21\t\t\n2.0\t12\t\t\t\n"));
    // The readout and the transfer skip the series that have no point there.
    EXPECT_EQ(window->PmReadout(1), QStringLiteral("PM 1, мкг/м^3 = 11\r\nPM 2.5, мкг/м^3 = 21\r\n"));
    window->LineMarker0->SetTag(2);
    window->bb0Click();
    EXPECT_EQ(window->ChosenPoints, (std::vector<int>{2}));
    // Unsorted indices with a duplicate: the export writes rows 0 and 2 once each, in ascending
    // order.
    window->ChosenPoints = {2, 0, 2};
    EXPECT_EQ(Exported(*window), File("t, с\tPM 1, мкг/м^3\tPM 2.5, мкг/м^3\tPM 10, мкг/м^3\t\n"
                                      "0.0\t10\t20\t30\t\n2.0\t12\t\t\t\n"));
}

TEST_F(SingleValueData, HubChannelConvertsMeansInTheLinearModeOnly)
{
    host.replies[QStringLiteral("MODE=?")] = QStringLiteral("L");
    host.replies[QStringLiteral("MIN_VALUE=?")] = QStringLiteral("0");
    host.replies[QStringLiteral("MAX_VALUE=?")] = QStringLiteral("0");
    auto window = Open<TfmDatAMeasureMDI>(QStringLiteral("V627-1"));
    // The sensor's empty range never reaches the axis: the model's range is in place.
    EXPECT_EQ(window->MinY, 0);
    // The 0 .. 0 limits are ignored; the model's 0 .. 1000 stays on the axis.
    EXPECT_EQ(window->MaxY, 1000);
    EXPECT_EQ(window->Plot0->LeftAxis()->Max(), 1000);
    window->edAVG->setText(QStringLiteral("2"));
    window->StartMeasure();
    window->AddData({0.5, 1.5}, 0);
    ASSERT_EQ(window->Line0->Count(), 1);
    // Averaging two, the mean is 1, and the linear mode converts it to 296.93281; the status
    // rounds this to 297.
    EXPECT_NEAR(window->Line0->Y(0), 296.93281, 0.5e-5);
    EXPECT_EQ(window->StatusText(), QStringLiteral("V, мл = 297"));
    window->StopMeasure();

    window->Correction = 5;
    window->cbInterpol->setCurrentIndex(1); // the sensor's ADC mode: means as they are
    window->StartMeasure();
    window->AddData({0.5, 1.5}, 0);
    // In the ADC mode the mean of 1 is plotted as it is, and the Correction of 5 does not alter
    // it.
    EXPECT_DOUBLE_EQ(window->Line0->Y(0), 1.0);
    // Limits of 0 .. 0 in the ADC mode leave the axis as it was.
    bool handled = false;
    window->OnGetMaxValue(QStringLiteral("MAX_VALUE=?"), QStringLiteral("0"), handled);
    EXPECT_EQ(window->Plot0->LeftAxis()->Max(), 1000);
}

TEST_F(SingleValueData, AutomaticTransferSendsEachNewPointOnce)
{
    host.replies[QStringLiteral("MODE=?")] = QStringLiteral("L");
    std::vector<std::unique_ptr<TfmModelWindow>> windows;
    windows.push_back(Open<TfmDatAMeasureMDI>(QStringLiteral("V647")));
    windows.push_back(Open<TfmW741>(QStringLiteral("W741")));
    for (auto &window : windows) {
        SCOPED_TRACE(window->metaObject()->className());
        bool autoAdd = false;
        // The lambda holds autoAdd by reference; it is reset to empty before the loop's next round
        // ends that variable's life.
        SetAutoAddQuery([&] { return autoAdd; });
        window->StartMeasure();
        window->AddData({1}, 0); // taken while the transfer is off: never sent later
        autoAdd = true;
        window->AddData({1, 2, 3}, 0);
        window->AddData({}, 0);
        window->AddData({4}, 0);
        SetAutoAddQuery({});
        // Point 0 was taken while the transfer was off, and the empty block adds none, so exactly
        // points 1 .. 4 are sent.
        EXPECT_EQ(window->ChosenPoints, (std::vector<int>{1, 2, 3, 4}));
        // The line marker follows the last point sent.
        EXPECT_EQ(window->LineMarker0->Tag(), 4);
    }
}

TEST_F(SingleValueData, HubChannelCorrectionIsAskedUntilItIsANumber)
{
    host.replies[QStringLiteral("MODE=?")] = QStringLiteral("L");
    auto window = Open<TfmDatAMeasureMDI>(QStringLiteral("V647"));
    QStringList typed = {"x", "2,5"};
    QStringList proposed;
    SetInputQueryHook([&](const QString &, const QString &, QString &value) {
        proposed.append(value);
        value = typed.takeFirst();
        return true;
    });
    // The first proposal is the current correction, "0.0"; "x" is refused with one message box and
    // offered again as the next proposal; "2,5" is then accepted as 2.5.
    window->acCalibrateCorrection->trigger();
    SetInputQueryHook({});
    EXPECT_EQ(window->Correction, 2.5);
    EXPECT_EQ(proposed, (QStringList{"0.0", "x"}));
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(RecordedBoxes()[0].text, QStringLiteral("Введите вещественное число."));
}

} // namespace

namespace
{

class SingleValueReadout : public SingleValueData
{
protected:
    // A window of the given class with points (i, values[i]) at a known size, idle.
    template <class W> std::unique_ptr<W> WithPoints(const QString &model, const std::vector<double> &values)
    {
        // Start and Stop leave the window idle; the points are then added directly, and a fixed 0
        // .. 10 range makes the pixel mapping known.
        auto window = Open<W>(model);
        window->resize(700, 450);
        window->show();
        window->StartMeasure();
        window->StopMeasure();
        for (size_t i = 0; i < values.size(); ++i)
            window->Line0->AddXY(double(i), values[i]);
        window->SetXRange(0, 10);
        return window;
    }
    static int Pixel(TfmModelWindow &window, double x)
    {
        // int() truncates the pixel rather than rounding it.
        return int(window.Plot0->BottomAxis()->ValueToPixel(x));
    }
    static int PixelY(TfmModelWindow &window, double y)
    {
        return int(window.Plot0->LeftAxis()->ValueToPixel(y));
    }
};

TEST_F(SingleValueReadout, OwnReadoutsOfPositionRotationAndHeater)
{
    host.replies[QStringLiteral("CAPTION=?")] = QStringLiteral("X");
    host.replies[QStringLiteral("UNITS=?")] = QStringLiteral("мм");
    auto position = WithPoints<TfmS547>(QStringLiteral("S547"), {1, 2, 4, 8});
    position->Plot0MouseUp(Qt::RightButton, Pixel(*position, 1), 0);
    position->Plot0MouseUp(Qt::LeftButton, Pixel(*position, 3), 0);
    // The reference sits on (1, 2) and the marker on (3, 8), so dt = 3 - 1 = 2.0 and dX = 8 - 2 =
    // 6.
    EXPECT_EQ(position->lbData->text(),
              QStringLiteral(" t, с = 2.0\r\n X, мм = 8\r\ndt, с = 2.0\r\ndX, мм = 6"));
    // Unlike the full readout, a click during measurement still places the marker.
    position->StartMeasure(); // the position is read out also while measuring
    position->Line0->AddXY(0, 5);
    position->Plot0MouseUp(Qt::LeftButton, Pixel(*position, 0), 0);
    EXPECT_TRUE(position->LineMarker0->Visible());

    host.replies[QStringLiteral("CAPTION=?")] = QStringLiteral("n");
    host.replies[QStringLiteral("UNITS=?")] = QStringLiteral("1/с");
    auto rotation = WithPoints<TfmG547>(QStringLiteral("G547"), {10, 20, 30});
    rotation->Plot0MouseUp(Qt::LeftButton, Pixel(*rotation, 2), 0);
    EXPECT_EQ(rotation->lbData->text(), QStringLiteral(" t, с = 2.0\r\n n, 1/с = 30"));
    EXPECT_EQ(rotation->StatusText(), QStringLiteral("n, 1/с = 30"));

    host.replies[QStringLiteral("CAPTION=?")] = QStringLiteral("t");
    host.replies[QStringLiteral("UNITS=?")] = QStringLiteral("°C");
    auto heater = WithPoints<TfmW741>(QStringLiteral("W741"), {20, 40, 60});
    heater->SetYRange(0, 100);
    // With sbMarker checked, clicks set horizontal markers by their y, and the line marker is left
    // hidden.
    heater->sbMarker->setChecked(true);
    heater->Plot0MouseUp(Qt::RightButton, 0, PixelY(*heater, 25));
    heater->Plot0MouseUp(Qt::LeftButton, 0, PixelY(*heater, 75));
    ASSERT_TRUE(heater->hStaticMarker0->Visible() && heater->hLineMarker0->Visible());
    const double difference = heater->hLineMarker0->Position() - heater->hStaticMarker0->Position();
    // Pixel truncation moves each marker off 25 and 75 slightly, hence the tolerance of 1.
    EXPECT_NEAR(difference, 50, 1);
    EXPECT_TRUE(heater->lbData->text().startsWith(QStringLiteral(" dt, °C = ")))
        << heater->lbData->text().toStdString();
    EXPECT_FALSE(heater->LineMarker0->Visible());
    // Starting a measurement hides the horizontal marker and disables its button.
    heater->StartMeasure();
    EXPECT_FALSE(heater->hLineMarker0->Visible());
    EXPECT_FALSE(heater->sbMarker->isEnabled());
}

} // namespace
