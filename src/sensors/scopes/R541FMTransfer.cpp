// The voltage oscilloscope's point transfers into the processing table, in volts: bb1 and bb2
// send a channel's marked point through the framework's rule; bb0 sends the channel or the
// time the radio buttons choose, one point per click or the series between the two time
// markers, by this window's own rule.
#include "sensors/scopes/R541FM.h"

#include "measure/MeasureHost.h"
#include "measure/ProcessWindowTable.h"
#include "measure/TableSeries.h"
#include "platform/StringTable.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYLine.h"
#include "platform/widgets/MessageBox.h"
#include "processing/ProcessFM.h"
#include "processing/RecordTable.h"

#include <QComboBox>
#include <QRadioButton>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace
{

// The column lists of one transfer: time, value, amplitude.
struct Columns {
    QStringList T, V, A;
    bool Empty() const { return T.isEmpty() && V.isEmpty() && A.isEmpty(); }
};

// Posts the point's record; a record the error left half entered is dropped.
void postPoint(RecordTable &table, const std::function<void()> &enter)
{
    try {
        enter();
        table.Post();
    } catch (...) {
        table.Cancel();
        throw;
    }
}

} // namespace

double TfmR541::TimeFromReference(double x) const
{
    return x - (StaticMarker0->Visible() ? StaticMarker0->Position() : TriggerTime());
}

void TfmR541::ChannelPoint(int channel)
{
    XYLine *trace = channel == 1 ? Line0 : Line1;
    if (trace->Count() == 0)
        return;
    // Copies in volts, freed at the end also when the transfer fails.
    auto copy = [&](LineMarker *from, bool inVolts) {
        auto marker = std::make_unique<LineMarker>(nullptr, from->GetOrientation());
        marker->SetPenColor(from->PenColor());
        marker->SetVisible(from->Visible());
        marker->SetTag(from->Tag());
        marker->SetPosition(inVolts ? Volts(channel, from->Position()) : from->Position());
        return marker;
    };
    auto line = copy(LineMarker0, false);
    auto reference = copy(StaticMarker0, false);
    auto hLine = copy(hLineMarker0, true);
    auto hStatic = copy(hStaticMarker0, true);
    XYLine series(nullptr);
    // Marker tags beyond this sweep are clamped, so no point past the trace is read.
    line->SetTag(std::clamp(line->Tag(), 0, trace->Count() - 1));
    reference->SetTag(std::clamp(reference->Tag(), 0, trace->Count() - 1));
    std::vector<double> volts(size_t(trace->Count()));
    for (int i = 0; i < trace->Count(); ++i)
        volts[size_t(i)] = Volts(channel, trace->Y(i));
    series.Assign(trace->XValues(), volts);
    series.SetTag(channel);
    SendPointToTable(this, line.get(), reference.get(), &series, true,
                     hLineMarker0->Visible() ? hLine.get() : nullptr,
                     hStaticMarker0->Visible() ? hStatic.get() : nullptr);
}

void TfmR541::bb0Click()
{
    if (!cbChoose->isHidden() && cbChoose->currentIndex() < 0) {
        ShowMessage(this, QStringLiteral("Выберите ячейку таблицы для датчика."), Caption::Warning,
                    QMessageBox::Warning);
        cbChoose->setFocus();
        return;
    }
    MeasureHost *host = MeasureHost::Get();
    if (host)
        host->ExecuteProcessAction();
    TfmProcess *process = host ? host->ProcessWindow() : nullptr;
    if (!process)
        return;
    try {
        if (!chTime->isChecked() || chChannel0->isChecked() || chChannel1->isChecked()) {
            if (chChannel0->isChecked())
                ChannelTransfer(*process, 1);
            if (chChannel1->isChecked())
                ChannelTransfer(*process, 2);
        } else {
            TimeTransfer(*process);
        }
    } catch (...) {
        // What reached the table before the error is shown with it.
        process->ShowTablePage();
        throw;
    }
    process->ShowTablePage();
}

void TfmR541::ChannelTransfer(TfmProcess &process, int channel)
{
    RecordTable &table = *process.jvmdTable;
    const XYLine *trace = channel == 1 ? Line0 : Line1;
    const int mode = process.Mode();
    if (!table.Active() || trace->Count() == 0 || mode < TableMode::Append || mode > TableMode::RewriteAppend)
        return;
    // An amplitude is measured only from a level marker the user placed: the fuchsia one
    // against the blue one, or its level alone while the blue one is hidden.
    std::optional<double> amplitude;
    if (hLineMarker0->Visible())
        amplitude = Volts(channel, hLineMarker0->Position()) -
                    (hStaticMarker0->Visible() ? Volts(channel, hStaticMarker0->Position()) : 0.0);

    const QString code = SensorCode.isEmpty() ? ModelCode : SensorCode;
    Columns columns;
    // No time goes beside a value column chosen by hand: it would land in a time column the
    // user did not choose.
    if (cbChoose->isHidden())
        TfmMDI::CollectTableFields(&columns.T, QStringLiteral("_T_") + code, false);
    CollectTableFields(&columns.V, QStringLiteral("_") + code, false);
    if (amplitude)
        CollectTableFields(&columns.A, QStringLiteral("_AMP_") + code, false);
    if (columns.Empty())
        return;

    tProcessWindowTable grid(&process);
    const auto enter = [&](int i) {
        EnterGridValue(&grid, columns.T, TimeFromReference(trace->X(i)));
        EnterGridValue(&grid, columns.V, Volts(channel, trace->Y(i)));
        if (amplitude)
            EnterGridValue(&grid, columns.A, *amplitude);
    };
    // Marker tags left over from a longer sweep are clamped to this one.
    const auto point = [trace](int tag) { return std::clamp(tag, 0, trace->Count() - 1); };

    if (mode == TableMode::Append) {
        if (OpenPointRow(table, {&columns.T, &columns.V, &columns.A}))
            postPoint(table, [&] { enter(point(LineMarker0->Tag())); });
        return;
    }
    // The series runs from the earlier marker up to, not including, the later one.
    const int a = point(LineMarker0->Tag()), b = point(StaticMarker0->Tag());
    const int from = std::min(a, b), count = std::abs(a - b);
    RunTableSeries(
        table,
        [&] {
            if (mode == TableMode::Rewrite)
                process.ClearTableData();
            // Past the last record the series goes on in new records instead of writing
            // over the last one again.
            bool pastEnd = table.IsEmpty();
            for (int j = 0; j < count; ++j) {
                if (mode == TableMode::Rewrite || pastEnd) {
                    table.Append();
                    enter(from + j);
                    table.Post();
                } else {
                    table.Edit();
                    enter(from + j);
                    pastEnd = table.RecNo() >= table.RecordCount();
                    table.Next();
                }
            }
            table.CheckBrowseMode();
        },
        SeriesHandlers::EachItsOwn);
}

void TfmR541::TimeTransfer(TfmProcess &process)
{
    RecordTable &table = *process.jvmdTable;
    if (!table.Active() || process.Mode() != TableMode::Append)
        return;
    // The time goes to the sensor's time columns also while a column is chosen by hand.
    QStringList times;
    TfmMDI::CollectTableFields(
        &times, QStringLiteral("_T_") + (SensorCode.isEmpty() ? ModelCode : SensorCode), false);
    if (!OpenPointRow(table, {&times}))
        return;
    tProcessWindowTable grid(&process);
    postPoint(table, [&] { EnterGridValue(&grid, times, TimeFromReference(LineMarker0->Position())); });
}
