/*
 * Extends the two-channel window for a force-displacement sensor with a balance button,
 * sensor-reported captions and units, and a bounded export. A balance sends BALANCE and disables
 * the control bar and the enabled actions; a timer ends it after BalanceMs, and IsReady reports
 * false meanwhile. Caption and unit replies are routed by the current Channel: channel 0 names the
 * value, channel 1 the displacement, and the axis captions and view page names follow. The balance
 * button is shown only while channel 0 is selected, and this is rechecked after every handled
 * channel reply.
 */
#include "sensors/twochannel/PD41FM.h"

#include "measure/ChosenPoints.h"
#include "measure/WindowClock.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"

#include <QAction>
#include <QComboBox>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>

namespace
{

// Positional initializer: after the channel key, items, page names and captions come the X limit
// names and the default range 0..15.
const TwoChannelDescriptor pd41{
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
    {{"CAPTION=?", 39}, {"UNITS=?", 39}},
    {},
    {{"CAPTION=?", 39}, {"UNITS=?", 39}},
    {{"CAPTION=?", 39}, {"UNITS=?", 39}},
    false,
};

// Example: ("Усилие", "Н") gives "Усилие, Н"; empty units give the caption alone.
QString captionWithUnits(const QString &caption, const QString &units)
{
    return units.isEmpty() ? caption : caption + QStringLiteral(", ") + units;
}

} // namespace

TfmPD41::TfmPD41(QWidget *parent) : TfmTwoChannel(pd41, parent)
{
    sbBalance = new QToolButton(cbMDI);
    sbBalance->setObjectName(QStringLiteral("sbBalance"));
    sbBalance->setText(QStringLiteral("> 0 <"));
    AddToControlBar(sbBalance);
    tmBalance = new WindowTimer(BalanceMs, true, this);
    tmBalance->setObjectName(QStringLiteral("tmBalance"));
    // Sets the button's visibility for the channel selected at construction.
    followChannel();
    connect(sbBalance, &QToolButton::clicked, this, [this] { Guarded([this] { sbBalanceClick(); }); });
    connect(tmBalance, &WindowTimer::timeout, this, [this] { endBalance(); });
}

void TfmPD41::followChannel()
{
    sbBalance->setVisible(Channel == 0);
}

void TfmPD41::OnSetChannel(const QString &command, const QString &reply, bool &handled)
{
    TfmTwoChannel::OnSetChannel(command, reply, handled);
    if (handled)
        followChannel();
}

void TfmPD41::OnGetChannel(const QString &command, const QString &reply, bool &handled)
{
    TfmTwoChannel::OnGetChannel(command, reply, handled);
    if (handled)
        followChannel();
}

void TfmPD41::sbBalanceClick()
{
    // A second click during a balance does nothing.
    if (m_balancing)
        return;
    SendCommand(QStringLiteral("BALANCE"), 0);
    // The sensor needs the time to settle; the window stays responsive but takes no
    // command meanwhile.
    m_balancing = true;
    m_heldActions.clear();
    // Only actions enabled now are recorded, so endBalance re-enables those and leaves already
    // disabled ones off.
    for (QAction *action : findChildren<QAction *>())
        if (action->isEnabled()) {
            action->setEnabled(false);
            m_heldActions.append(action);
        }
    cbMDI->setEnabled(false);
    tmBalance->start();
}

void TfmPD41::endBalance()
{
    // Runs on the timer; it does nothing if no balance is in progress.
    if (!m_balancing)
        return;
    m_balancing = false;
    for (QAction *action : std::as_const(m_heldActions))
        action->setEnabled(true);
    m_heldActions.clear();
    cbMDI->setEnabled(true);
}

bool TfmPD41::IsReady()
{
    // While balancing, the window reports not ready whatever the base says.
    return !m_balancing && TfmTwoChannel::IsReady();
}

void TfmPD41::StartMeasure()
{
    TfmTwoChannel::StartMeasure();
    sbBalance->setEnabled(false);
}

void TfmPD41::StopMeasure()
{
    TfmTwoChannel::StopMeasure();
    sbBalance->setEnabled(true);
}

void TfmPD41::OnGetCaption(const QString &, const QString &reply, bool &handled)
{
    handled = true;
    if (Channel == 0) {
        ValueCaption = reply.trimmed();
        return;
    }
    // Channels other than 0 and 1 are marked handled but change nothing.
    if (Channel != 1)
        return;
    XCaption = reply.trimmed();
    // Example: captions F and X give the page names "F(X)" and "F(t);X(t)".
    const QString pages[2] = {ValueCaption + u'(' + XCaption + u')',
                              ValueCaption + QStringLiteral("(t);") + XCaption + QStringLiteral("(t)")};
    // The view box's signals are blocked and its index restored, so renaming the items does not
    // switch the shown page.
    const QSignalBlocker block(cbView);
    const int shown = cbView->currentIndex();
    for (int i = 0; i < cbView->count() && i < 2; ++i)
        cbView->setItemText(i, pages[i]);
    cbView->setCurrentIndex(shown);
}

void TfmPD41::OnGetUnits(const QString &, const QString &reply, bool &handled)
{
    handled = true;
    // Channel 0 units go to both force axes; channel 1 units go to the displacement plot and to
    // the bottom axis of the force-displacement plot.
    if (Channel == 0) {
        Units = reply.trimmed();
        const QString caption = captionWithUnits(ValueCaption, Units);
        PlotF->LeftAxis()->SetCaption(caption);
        PlotFX->LeftAxis()->SetCaption(caption);
    } else if (Channel == 1) {
        XUnits = reply.trimmed();
        const QString caption = captionWithUnits(XCaption, XUnits);
        PlotX->LeftAxis()->SetCaption(caption);
        PlotFX->BottomAxis()->SetCaption(caption);
    }
}

void TfmPD41::GetDataAsText(QStringList &lines)
{
    lines.append(QStringLiteral("t, с\t") + PlotF->LeftAxis()->Caption() + u'\t' +
                 PlotX->LeftAxis()->Caption());
    // Rows stop at the shorter of the two lines; the time column comes from the force line.
    const int count = std::min(LineF->Count(), LineX->Count());
    auto row = [&](int i) {
        lines.append(FormatFloat(FormatX, LineF->X(i), DecimalSeparator()) + u'\t' +
                     FormatFloat(FormatY, LineF->Y(i), DecimalSeparator()) + u'\t' +
                     FormatFloat(FormatY1, LineX->Y(i), DecimalSeparator()));
    };
    if (ChosenPoints.empty()) {
        // Without chosen points, the export spans the marker indices: a hidden static marker
        // stands for the first point and a hidden line marker for the last. Example: static marker
        // at 50, line marker hidden and count 200 give rows 50 to 199.
        int a = StaticMarkerF->Visible() ? StaticMarkerF->Tag() : 0;
        int b = LineMarkerF->Visible() ? LineMarkerF->Tag() : count - 1;
        if (a > b)
            std::swap(a, b);
        // A marker left on an index the lines no longer hold gives no row for it.
        for (int i = std::max(a, 0); i <= std::min(b, count - 1); ++i)
            row(i);
        return;
    }
    for (int i : ChosenPointsInOrder(ChosenPoints, count))
        row(i);
}
