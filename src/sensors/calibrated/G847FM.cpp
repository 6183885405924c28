/*
 * Builds the G847 window on the calibrated choice base with a range box whose items come from the
 * sensor. Init runs the listing: RangeList yields one query after another, and each query ends
 * either in OnMinMax with a range or in OnReply as a refusal. Both of these set m_rangeAnswered,
 * so Init can tell a query that got no answer at all. Once the listing is done, the box is filled
 * and "RANGE=?" is sent. OnRange selects that reply's item and then asks the limits. Picking an
 * item sends "RANGE=n".
 */
#include "sensors/calibrated/G847FM.h"

#include "measure/ReplyDispatcher.h"

#include <QComboBox>

TfmG847::TfmG847(QWidget *parent) : TfmCalibratedChoiceSensor(*FindCalibratedChoiceModel("TfmG847"), parent)
{
    cbRange = new QComboBox(cbMDI);
    cbRange->setObjectName(QStringLiteral("cbRange"));
    cbRange->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    AddToControlBar(cbRange);
    Choices.push_back(cbRange);
    connect(cbRange, &QComboBox::activated, this, [this] { Guarded([this] { cbRangeChange(); }); });
    PrefixReplies.Add(QStringLiteral("RANGE"),
                      [this](const QString &c, const QString &r, bool &h) { OnRange(c, r, h); });
    PrefixReplies.Add(QStringLiteral("MINMAX"),
                      [this](const QString &c, const QString &r, bool &h) { OnMinMax(c, r, h); });
}

void TfmG847::Init()
{
    TfmCalibratedSensor::Init();
    Ranges.Reset();
    cbRange->clear();
    // The loop ends when NextQuery gives nothing. The flag is cleared before each send, so it
    // tells about this query alone.
    while (const std::optional<QString> query = Ranges.NextQuery()) {
        m_rangeAnswered = false;
        SendCommand(*query, 39);
        // No device, or a reply that reached no handler: the listing ends here.
        if (!m_rangeAnswered)
            Ranges.TakeRefusal();
    }
    cbRange->addItems(Ranges.Items());
    // No item is selected until OnRange picks the one the sensor reports.
    cbRange->setCurrentIndex(-1);
    // If the sensor listed no ranges, the box stays hidden and the current range is not asked.
    cbRange->setVisible(cbRange->count() > 0);
    if (cbRange->count() > 0)
        SendCommand(QStringLiteral("RANGE=?"), 1);
}

void TfmG847::OnReply(const QString &command, const QString &reply, bool showErrors)
{
    // A refused range query is the normal end of the listing: no error box.
    if (command.startsWith(QLatin1String("MINMAX ")) && ReplyDispatcher::IsErrorReply(reply)) {
        // Marking the query answered keeps Init from taking a second refusal for the same query.
        Ranges.TakeRefusal();
        m_rangeAnswered = true;
        return;
    }
    TfmCalibratedChoiceSensor::OnReply(command, reply, showErrors);
}

void TfmG847::OnMinMax(const QString &, const QString &reply, bool &handled)
{
    Ranges.TakeReply(reply);
    m_rangeAnswered = true;
    handled = true;
}

void TfmG847::OnRange(const QString &, const QString &reply, bool &handled)
{
    // Only a one-character reply is read as a digit. For example, "2" selects item 2 if the box
    // holds at least three items, while any other character clears the selection. A longer reply
    // leaves the box as it is, but the limits are still queried.
    if (reply.size() == 1) {
        const int item = reply[0].unicode() - '0';
        cbRange->setCurrentIndex(item >= 0 && item < cbRange->count() ? item : -1);
    }
    QueryLimits();
    handled = true;
}

void TfmG847::cbRangeChange()
{
    // With no item selected (-1), nothing is sent.
    if (cbRange->currentIndex() >= 0)
        SendCommand(QStringLiteral("RANGE=") + QString::number(cbRange->currentIndex()), 0);
}
