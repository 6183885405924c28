/*
 * Builds the range list of the illuminance window and keeps it in step with the sensor.
 * EnumerateRanges sends range queries in a loop. Each query is answered through OnMinMax or
 * refused through the MINMAX branch of OnReply, and both set m_rangeAnswered. The loop stops once
 * Ranges hands out no further query. "RANGE=?" then asks for the active range, and OnRange selects
 * it and asks for the limits. Choosing an item in the box sends "RANGE=" with the item's index.
 */
#include "sensors/models/G881FM.h"

#include "measure/ReplyDispatcher.h"

#include <QComboBox>

// Takes the table row registered under "TfmG881" and builds through the protected constructor,
// which derived models call with their own row.
TfmG881::TfmG881(QWidget *parent) : TfmG881(*FindModelWindowRow(QStringLiteral("TfmG881")), parent) {}

TfmG881::TfmG881(const ModelWindowRow &row, QWidget *parent) : TfmDatSensor(row, parent)
{
    cbRange = new QComboBox(cbMDI);
    cbRange->setObjectName(QStringLiteral("cbRange"));
    cbRange->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    AddToControlBar(cbRange);
    // activated is emitted only for a choice made by the user, so setCurrentIndex in OnRange or
    // Init sends no command by itself.
    connect(cbRange, &QComboBox::activated, this, [this] { Guarded([this] { cbRangeChange(); }); });
    // Replies to commands beginning with RANGE or MINMAX reach these handlers.
    PrefixReplies.Add(QStringLiteral("RANGE"),
                      [this](const QString &c, const QString &r, bool &h) { OnRange(c, r, h); });
    PrefixReplies.Add(QStringLiteral("MINMAX"),
                      [this](const QString &c, const QString &r, bool &h) { OnMinMax(c, r, h); });
}

void TfmG881::Init()
{
    TfmDatSensor::Init();
    EnumerateRanges();
}

void TfmG881::EnumerateRanges()
{
    // Starts from an empty list and an enabled box on each call, so a repeated Init does not
    // append duplicates.
    Ranges.Reset();
    cbRange->clear();
    cbRange->setEnabled(true);
    while (const std::optional<QString> query = Ranges.NextQuery()) {
        // Cleared before each query, so only an answer to this query can mark it answered.
        m_rangeAnswered = false;
        SendCommand(*query, 39);
        // No device, or a reply that reached no handler: the listing ends here.
        if (!m_rangeAnswered)
            Ranges.TakeRefusal();
    }
    cbRange->addItems(Ranges.Items());
    // Index -1 leaves no item chosen until the sensor names its active range.
    cbRange->setCurrentIndex(-1);
    // Nothing listed: the box stays disabled and the active range is not asked for.
    if (cbRange->count() == 0) {
        cbRange->setEnabled(false);
        return;
    }
    SendCommand(QStringLiteral("RANGE=?"), 1);
}

void TfmG881::OnReply(const QString &command, const QString &reply, bool showErrors)
{
    // A refused range query is the normal end of the listing: no error box.
    if (command.startsWith(QLatin1String("MINMAX")) && ReplyDispatcher::IsErrorReply(reply)) {
        Ranges.TakeRefusal();
        m_rangeAnswered = true;
        return;
    }
    // Every other reply, including successful MINMAX replies, gets the base handling.
    TfmDatSensor::OnReply(command, reply, showErrors);
}

void TfmG881::OnMinMax(const QString &, const QString &reply, bool &)
{
    Ranges.TakeReply(reply);
    m_rangeAnswered = true;
}

// Only a one-character reply is read as an index; replies of other lengths keep the selection and
// still ask for limits. An index the list lacks empties and disables the box, so no limits are
// asked; handled is set in every case.
void TfmG881::OnRange(const QString &, const QString &reply, bool &handled)
{
    if (reply.size() == 1) {
        const std::optional<int> index = RangeList::ActiveIndexOf(reply);
        if (index && *index >= 0 && *index < cbRange->count()) {
            cbRange->setCurrentIndex(*index);
        } else {
            cbRange->clear();
            cbRange->setEnabled(false);
        }
    }
    if (cbRange->isEnabled()) {
        SendCommand(QStringLiteral("MIN_VALUE=?"), 39);
        SendCommand(QStringLiteral("MAX_VALUE=?"), 39);
    }
    handled = true;
}

void TfmG881::cbRangeChange()
{
    // Index -1 (nothing chosen, or an emptied box) sends nothing.
    if (cbRange->currentIndex() >= 0)
        SendCommand(QStringLiteral("RANGE=") + QString::number(cbRange->currentIndex()), 0);
}

void TfmG881::SetModelControlsEnabled(bool on)
{
    // While idle the box is enabled only if it has items, so an empty listing stays locked after a
    // measurement.
    cbRange->setEnabled(on && cbRange->count() > 0);
}
