/*
 * Runs the two-channel ion-selective window. The constructor maps each channel's query text to a
 * handler bound to that channel. Init and every quantity change ask the sensor for the channel's
 * table, range, caption and units, and each reply updates the channel's state and plot caption.
 * Calibration asks a chooser for the channel, table and electrode, then opens that table through
 * EditSensorTable. The readout and export methods format the last or clicked points of both lines.
 * R807 changes only the quantity names and the electrodes offered.
 */
#include "sensors/ion/R847FM.h"

#include "core/Exceptions.h"
#include "core/Functions.h"
#include "core/LogFile.h"
#include "platform/plot/XYPlot.h"
#include "sensors/common/ModalDialog.h"
#include "sensors/ion/R847_ChooseFM.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <algorithm>

namespace
{

// QuantityChanged sends the position in this list as "SENSORn=index", so the order must follow the
// sensor's numbering: 0 is the voltage, 1–5 the exponents and 6–10 the activities, in the
// chooser's electrode order.
const QStringList r847Items = {
    QStringLiteral("Напряжение"),
    QStringLiteral("Показатель активности N"),
    QStringLiteral("Показатель активности Pb"),
    QStringLiteral("Показатель активности Ca"),
    QStringLiteral("Показатель активности F"),
    QStringLiteral("Показатель активности Cu"),
    QStringLiteral("Активность N"),
    QStringLiteral("Активность Pb"),
    QStringLiteral("Активность Ca"),
    QStringLiteral("Активность F"),
    QStringLiteral("Активность Cu"),
};

// R807's box items; their positions are again what "SENSORn=" receives.
const QStringList r807Items = {QStringLiteral("Напряжение"), QStringLiteral("Концентрация нитрат-ионов"),
                               QStringLiteral("Концентрация хлорид-ионов")};

} // namespace

TfmR847::TfmR847(QWidget *parent) : TfmIonSelective(2, parent)
{
    // For each protocol channel this fills the quantity box and registers the exact query texts.
    // For example, n = 1 registers "MIN_VALUE1=?", "TABLE1=?" and so on, so each reply is routed
    // by the command it answers to the handler of that channel.
    for (int n = 0; n < 2; ++n) {
        Ch(n).cbCh->addItems(r847Items);
        Ch(n).cbCh->setCurrentIndex(0);
        const QString k = QString::number(n);
        // Builds one end of the range handler; n and isMax are captured by value, so each
        // registered handler stays tied to its channel after the loop moves on.
        auto range = [this, n](bool isMax) {
            return [this, n, isMax](const QString &c, const QString &r, bool &h) {
                OnGetRange(n, isMax, c, r, h);
            };
        };
        ExactReplies.Add(QStringLiteral("MIN_VALUE%1=?").arg(k), range(false));
        ExactReplies.Add(QStringLiteral("MAX_VALUE%1=?").arg(k), range(true));
        ExactReplies.Add(QStringLiteral("TABLE%1=?").arg(k),
                         [this, n](const QString &, const QString &r, bool &h) { OnGetTable(n, r, h); });
        ExactReplies.Add(QStringLiteral("SENSOR%1=?").arg(k),
                         [this, n](const QString &, const QString &r, bool &h) { OnGetSensor(n, r, h); });
        ExactReplies.Add(
            QStringLiteral("CAPTION%1=?").arg(k),
            [this, n](const QString &, const QString &r, bool &h) { OnGetChannelCaption(n, r, h); });
        ExactReplies.Add(
            QStringLiteral("UNITS%1=?").arg(k),
            [this, n](const QString &, const QString &r, bool &h) { OnGetChannelUnits(n, r, h); });
    }
    // Channel 1 keeps its range in its own fields and starts at 0..1 on its axis; channel 0's
    // range lives in the base's fields.
    Ch(1).Min = 0;
    Ch(1).Max = 1;
    Ch(1).Plot->LeftAxis()->SetMinMax(0, 1);
    connect(acToolsCalibrate, &QAction::triggered, this,
            [this] { Guarded([this] { acToolsCalibrateExecute(); }); });
}

// --- Replies --------------------------------------------------------------------------------

void TfmR847::OnGetRange(int n, bool isMax, const QString &, const QString &reply, bool &handled)
{
    // A reply that is no number raises out of here; the range keeps its previous value.
    const double value = StrToFloatLocal(FixDecimalSeparator(reply.trimmed()));
    // Only the end named by isMax changes; the other is read back. For example, a reply of "5.5"
    // to "MAX_VALUE1=?" with range 0..1 gives 0..5.5.
    SetChannelRange(n, isMax ? ChannelMin(n) : value, isMax ? value : ChannelMax(n));
    handled = true;
}

void TfmR847::OnGetTable(int n, const QString &reply, bool &handled)
{
    // handled stays false for a reply that TakeTableReply refuses, such as one longer than one
    // character.
    if (TakeTableReply(n, reply))
        handled = true;
}

// handled is never set, so this reply counts as unhandled whatever TakeSensorReply does with it.
void TfmR847::OnGetSensor(int n, const QString &reply, bool &)
{
    TakeSensorReply(n, reply);
}

void TfmR847::OnGetChannelCaption(int n, const QString &reply, bool &handled)
{
    SetChannelCaption(n, reply.trimmed());
    handled = true;
}

void TfmR847::OnGetChannelUnits(int n, const QString &reply, bool &handled)
{
    SetChannelUnits(n, reply.trimmed());
    // The axis caption is rebuilt on the units reply, the later of the two queries, so by then the
    // caption has normally arrived.
    ApplyChannelCaption(n);
    handled = true;
}

// --- Commands -------------------------------------------------------------------------------

void TfmR847::QueryChannel(int n)
{
    // Asks for the table, then the range, then the caption, then the units; the units reply is the
    // one that rebuilds the axis caption.
    SendCommand(QStringLiteral("TABLE%1=?").arg(n), 1);
    AskChannelRange(n);
    SendCommand(QStringLiteral("CAPTION%1=?").arg(n), 39);
    SendCommand(QStringLiteral("UNITS%1=?").arg(n), 39);
}

void TfmR847::Init()
{
    LogToProgramLog("TfmR847::Init Start");
    TfmIonSelective::Init();
    for (int n = 0; n < 2; ++n) {
        // The quantity is asked before the rest of each channel's state.
        SendCommand(QStringLiteral("SENSOR%1=?").arg(n), 39);
        QueryChannel(n);
    }
    LogToProgramLog("TfmR847::Init Stop");
}

void TfmR847::QuantityChanged(int n)
{
    const int index = Ch(n).cbCh->currentIndex();
    // -1 means the box has no current item, for example while it is being refilled; in that case
    // nothing is sent.
    if (index < 0)
        return;
    SendCommand(QStringLiteral("SENSOR%1=%2").arg(n).arg(index), 0);
    // This caption is provisional; the CAPTION and UNITS replies that QueryChannel asks for
    // replace it through ApplyChannelCaption.
    Ch(n).Plot->LeftAxis()->SetCaption(Ch(n).cbCh->currentText());
    QueryChannel(n);
}

void TfmR847::TableClicked(int n, QChar letter)
{
    (letter == QLatin1Char('U') ? Ch(n).tbUser : Ch(n).tbBase)->setChecked(true);
    // For example "TABLE1=U"; the range is then asked again, because it can differ between tables.
    SendCommand(QStringLiteral("TABLE%1=%2").arg(n).arg(letter), 0);
    AskChannelRange(n);
}

void TfmR847::acToolsCalibrateExecute()
{
    TfmR847_Choose chooser(this);
    PrepareChooser(chooser);
    if (RunModal(&chooser) != QDialog::Accepted)
        return;
    // A group with nothing checked gives -1, which is clamped to 0. The table choice maps 1 to 'U'
    // and anything else to 'B'. The electrode is sent 1-based, so channel 2, the user table and
    // the third electrode give "OPEN=1,U,3".
    const int channel = std::max(0, chooser.rgbChannel->ItemIndex());
    const QChar letter = chooser.rgbTable->ItemIndex() == 1 ? QLatin1Char('U') : QLatin1Char('B');
    const int electrode = std::max(0, chooser.rgbSensor->ItemIndex()) + 1;
    // Stored before editing so that TableRangeWritten, called when the table is written, knows
    // which channel to update.
    m_calibrated = channel;
    EditSensorTable(QStringLiteral("OPEN=%1,%2,%3").arg(channel).arg(letter).arg(electrode), letter);
    // The channel's range as the sensor now has it, written or not.
    AskChannelRange(channel);
}

void TfmR847::TableRangeWritten(double min, double max)
{
    SetChannelRange(m_calibrated, min, max);
}

// --- Readouts and export --------------------------------------------------------------------

void TfmR847::ShowStatus()
{
    XYLine *l0 = Ch(0).Line;
    XYLine *l1 = Ch(1).Line;
    // The status line needs the last point of both lines.
    if (l0->Count() == 0 || l1->Count() == 0)
        return;
    // The abscissa is taken from channel 0's last point.
    SetStatusText(Ch(0).Plot->LeftAxis()->Caption() + QStringLiteral(" = ") + Fy(l0->Y(l0->Count() - 1)) +
                  QLatin1Char('\t') + Ch(1).Plot->LeftAxis()->Caption() + QStringLiteral(" = ") +
                  Fy(l1->Y(l1->Count() - 1)) + QLatin1Char('\t') + XCaption() + QStringLiteral(" = ") +
                  Fx(l0->X(l0->Count() - 1)));
}

void TfmR847::ShowLineReadout(int n, int index)
{
    const XYLine *clicked = Ch(n).Line;
    // x comes from the clicked channel's line, but dx below is measured from channel 0's reference
    // marker whatever n is.
    const double x = clicked->X(index);
    QStringList lines;
    for (int c = 0; c < 2; ++c) {
        // A channel whose line is shorter has no value at this index.
        const QString value = index < Ch(c).Line->Count() ? Fy(Ch(c).Line->Y(index)) : QStringLiteral("—");
        lines.append(Ch(c).Plot->LeftAxis()->Caption() + QStringLiteral(" = ") + value);
    }
    // The status line gets only the two channel values; x and dx go to the label alone.
    const QString status = lines.join(QLatin1Char('\t'));
    lines.append(XCaption() + QStringLiteral(" = ") + Fx(x));
    lines.append(QStringLiteral("d") + XCaption() + QStringLiteral(" = ") + Fx(x - Ch(0).Static->Position()));
    lbData->setText(lines.join(QStringLiteral("\r\n")));
    lbData->show();
    SetStatusText(status);
}

void TfmR847::GetDataAsText(QStringList &lines)
{
    lines.append(XCaption() + QStringLiteral("\t1: ") + Ch(0).Plot->LeftAxis()->Caption() +
                 QStringLiteral("\t2: ") + Ch(1).Plot->LeftAxis()->Caption());
    const XYLine *l0 = Ch(0).Line;
    const XYLine *l1 = Ch(1).Line;
    // The export stops at the shorter line, and every row takes its abscissa from channel 0.
    const int count = std::min(l0->Count(), l1->Count());
    for (int i = 0; i < count; ++i)
        lines.append(Fx(l0->X(i)) + QLatin1Char('\t') + Fy(l0->Y(i)) + QLatin1Char('\t') + Fy(l1->Y(i)));
}

// --- R807 -----------------------------------------------------------------------------------

TfmR807::TfmR807(QWidget *parent) : TfmR847(parent)
{
    for (int n = 0; n < 2; ++n) {
        // Replaces the R847 items; the reply handlers registered by the base constructor stay as
        // they are.
        Ch(n).cbCh->clear();
        Ch(n).cbCh->addItems(r807Items);
        Ch(n).cbCh->setCurrentIndex(0);
    }
}

void TfmR807::PrepareChooser(TfmR847_Choose &chooser)
{
    // With only two electrodes, rgbSensor yields 0 or 1, so OPEN gets electrode 1 or 2.
    chooser.rgbSensor->SetItems({QStringLiteral("Нитрат-ионы"), QStringLiteral("Хлорид-ионы")}, 2);
}
