/*
 * Defines the descriptors of two two-channel windows and the windows built on them. TfmV627 adds a
 * zero button, a "READY=?" check before a run and markers that follow other windows. The zero
 * button, when checked, shifts every paired F value by the first F value of the run. TfmPD47 adds
 * nothing to TfmTwoChannel beyond its descriptor.
 */
#include "sensors/twochannel/V627FM.h"

#include "platform/plot/XYPlot.h"

#include <QPushButton>
#include <QToolButton>

namespace
{

// FirstPage 1 opens the time page. The X range defaults to 0..15. The fields left out keep their
// defaults, so FormatY1 comes from the work, and marker moves and stored points are told to the
// other windows.
const TwoChannelDescriptor v627{
    "SRC_CHANNEL",
    {"Объем", "Температура"},
    {"V(T)", "V(t); T(t)"},
    1,
    "V, мл",
    "T, °C",
    "T,  °C",
    "X_MIN",
    "X_MAX",
    0,
    15,
    "0.0#",
    {},
};

// FirstPage 0 opens this window on the F(X) page. The rest matches v627 apart from the captions,
// the channel items and FormatY1.
const TwoChannelDescriptor pd47{
    "SRC_CHANNEL",
    {"Усилие", "Перемещение"},
    {"F(X)", "F(t); X(t)"},
    0,
    "F, Н",
    "X, мм",
    "X, мм",
    "X_MIN",
    "X_MAX",
    0,
    15,
    "",
    {},
};

} // namespace

TfmV627::TfmV627(QWidget *parent) : TfmTwoChannel(v627, parent)
{
    sbZero = new QToolButton(cbMDI);
    sbZero->setObjectName(QStringLiteral("sbZero"));
    sbZero->setText(QStringLiteral("> 0 <"));
    sbZero->setToolTip(QStringLiteral("Принять первое значение за ноль"));
    sbZero->setCheckable(true);
    AddToControlBar(sbZero);
    // Routes the "READY=?" reply to OnGetReady, which sets ReadyState during IsReady's
    // SendCommand.
    ExactReplies.Add(QStringLiteral("READY=?"),
                     [this](const QString &c, const QString &r, bool &h) { OnGetReady(c, r, h); });
}

void TfmV627::Init()
{
    TfmTwoChannel::Init();
    sbZero->setVisible(ModelCode != QLatin1String("V627"));
}

void TfmV627::StartMeasure()
{
    TfmTwoChannel::StartMeasure();
    // AdjustF reads the button for each point, so it is locked during a run to keep one offset
    // rule for the whole run.
    sbZero->setEnabled(false);
}

void TfmV627::StopMeasure()
{
    TfmTwoChannel::StopMeasure();
    sbZero->setEnabled(true);
}

bool TfmV627::IsReady()
{
    // The reply arrives inside SendCommand; one that never reaches OnGetReady (no answer,
    // an error reply, a time-out) leaves the state negative, which counts as not ready.
    ReadyState = -1;
    SendCommand(QStringLiteral("READY=?"), 1);
    if (ReadyState < 0)
        ReadyState = 0;
    return TfmTwoChannel::IsReady();
}

void TfmV627::OnGetReady(const QString &, const QString &reply, bool &handled)
{
    // Only a reply whose first character is 'Y' counts as ready; an empty reply or any other text
    // gives 0.
    ReadyState = !reply.isEmpty() && reply.at(0) == u'Y' ? 1 : 0;
    handled = true;
}

void TfmV627::SyncStaticMarker(LineMarker *marker)
{
    // The index found in LineF serves all three plots, because their lines hold point i from the
    // same pair of blocks. Announce is false, so this move is not broadcast again.
    if (marker && LineF->Count() > 0)
        ShowPoint(LineF->NearestByX(marker->Position()), false, false);
}

void TfmV627::SyncLineMarker(LineMarker *marker)
{
    if (marker && LineF->Count() > 0)
        ShowPoint(LineF->NearestByX(marker->Position()), true, false);
}

void TfmV627::SendPointOnSync()
{
    if (bb0->isHidden())
        return;
    // As in bbClick, a reference at 0 makes the stored abscissa the X value itself; the reference
    // is put back afterwards.
    const double reference = StaticMarkerFX->Position();
    StaticMarkerFX->SetPosition(0);
    SendPointToTable(this, LineMarkerFX, StaticMarkerFX, LineFX, true);
    StaticMarkerFX->SetPosition(reference);
}

double TfmV627::AdjustF(double f)
{
    if (!sbZero->isChecked())
        return f;
    // The first point of a run (LineF still empty) becomes the offset, so it reads 0; e.g. 12.5
    // then 13.0 give 0 and 0.5.
    if (LineF->Count() == 0)
        ZeroOffset = f;
    return f - ZeroOffset;
}

TfmPD47::TfmPD47(QWidget *parent) : TfmTwoChannel(pd47, parent) {}
