/*
 * Builds the one-list range frames of several sub-sensor models from a table of rows.
 * FindRangeFrameRow picks a model's row. TfrRangeSettings fills its list from that row and keeps a
 * reference to it, so the command word, settings key and reply rule come from the row on every
 * call. Queries are "1,<Key>=?". A set sends "0,<Key>=<index>", then the two limit queries, and
 * "0,ZERO" when the zero box is ticked.
 */
#include "multisensor/RangeSettingsFR.h"

#include "catalogue/NameValueList.h"
#include "core/Exceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

// The base row's model is empty, and FindRangeFrameRow rejects an empty model before searching, so
// that row is reached only by indexing the table.
const RangeFrameRow RangeFrameRows[8] = {
    {"", "TfrRangeSettings", "RANGE", "Range", {"0..100 °C", "0..400°C", "0..1000 °C"}, 0, false, false},
    {"H541", "TfrH541Settings", "RANGE", nullptr, {"0..2 мСм/см", "0..10 мСм/см"}, 0, false, true},
    {"D147", "TfrD147Settings", "SCOPE", nullptr, {"до 100 °C", "до 400°C", "до 1000 °C"}, 0, false, false},
    {"Y580", "TfrY580Settings", "RANGE", "Range", {"0..500 кПа", "0..200 кПа"}, -1, false, false},
    {"H589",
     "TfrH589Settings",
     "RANGE",
     "Range",
     {"0..0.2 мСм/см", "0..2 мСм/см", "0..20 мСм/см"},
     -1,
     false,
     false},
    {"G881",
     "TfrG881Settings",
     "RANGE",
     "Range",
     {"0..1000 лк", "0..20000 лк", "0..180000 лк"},
     -1,
     false,
     false},
    {"V886", "TfrV886Settings", "RANGE", "Range", {"-80..+80 мТл", "-5..+5 мТл"}, -1, true, false},
    {"V847", "TfrV847Settings", "RANGE", "Range", {"-40..+40 мТл", "-5..+5 мТл"}, -1, true, false},
};

const RangeFrameRow *FindRangeFrameRow(const QString &model)
{
    if (model.isEmpty())
        return nullptr;
    // Exact, case-sensitive match on the model code; the first matching row wins.
    for (const RangeFrameRow &row : RangeFrameRows)
        if (model == QLatin1String(row.Model))
            return &row;
    return nullptr;
}

int DigitReplyIndex(const QString &reply, int itemCount)
{
    if (reply.size() != 1)
        return -1;
    // Subtracting '0' maps '0'-'9' to 0-9, and any other character lands below 0 or past the
    // items. With three items, "3" gives -1, and "D" gives 20 and so -1.
    const int index = reply[0].unicode() - u'0';
    return index >= 0 && index < itemCount ? index : -1;
}

// Only a reference to the row is kept, so the row must live as long as the frame; the table's rows
// last for the whole program.
TfrRangeSettings::TfrRangeSettings(const RangeFrameRow &row, QWidget *parent)
    : TfrSettings(parent), m_row(row)
{
    setObjectName(QString::fromLatin1(row.ClassName));
    lbRange = new QLabel(QStringLiteral("Диапазон :"), this);
    lbRange->setObjectName(QStringLiteral("lbRange"));
    lbRange->move(16, 21);
    cbRange = new QComboBox(this);
    cbRange->setObjectName(QStringLiteral("cbRange"));
    cbRange->setGeometry(16, 40, 145, 21);
    for (const char *item : row.Items)
        cbRange->addItem(QString::fromUtf8(item));
    cbRange->setCurrentIndex(row.StartIndex);
    lbRange->setBuddy(cbRange);
    if (row.ZeroBox) {
        chSetZero = new QCheckBox(QStringLiteral("Установить ноль"), this);
        chSetZero->setObjectName(QStringLiteral("chSetZero"));
        chSetZero->setGeometry(16, 80, 145, 17);
    }
}

void TfrRangeSettings::GetQueryCommands(QStringList *list)
{
    if (!list)
        return;
    list->clear();
    list->append(QStringLiteral("1,") + QLatin1String(m_row.Key) + QStringLiteral("=?"));
}

void TfrRangeSettings::ParseReply(const QString &command, const QString &reply)
{
    if (command != QLatin1String(m_row.Key) + QStringLiteral("=?") || reply.size() != 1)
        return;
    int index = DigitReplyIndex(reply, cbRange->count());
    // With NonDigitIsZero, a letter such as "X" still chooses item 0, while a digit past the items
    // clears the choice.
    if (m_row.NonDigitIsZero && !reply[0].isDigit())
        index = 0;
    cbRange->setCurrentIndex(index);
}

// The zero box is unchecked on both save and restore, so each saved or restored state starts with
// no ZERO request.
void TfrRangeSettings::SaveState()
{
    m_savedRange = cbRange->currentIndex();
    if (chSetZero)
        chSetZero->setChecked(false);
}

void TfrRangeSettings::RestoreState()
{
    cbRange->setCurrentIndex(m_savedRange);
    if (chSetZero)
        chSetZero->setChecked(false);
}

void TfrRangeSettings::GetSetCommands(QStringList *list)
{
    if (!list)
        return;
    // The list is cleared before the check, so a throw leaves the caller an empty list. With
    // "SCOPE" as the key and the third item chosen, the first line is "0,SCOPE=2".
    list->clear();
    // A list with nothing chosen cannot say which range to set.
    if (cbRange->currentIndex() < 0)
        throw Exception(QStringLiteral("Unknown range"));
    list->append(QStringLiteral("0,") + QLatin1String(m_row.Key) + u'=' +
                 QString::number(cbRange->currentIndex()));
    list->append(QStringLiteral("39,MIN_VALUE=?"));
    list->append(QStringLiteral("39,MAX_VALUE=?"));
    if (chSetZero && chSetZero->isChecked())
        list->append(QStringLiteral("0,ZERO"));
}

void TfrRangeSettings::LoadSettings(const tNameValueList &params)
{
    // Rows without a settings key leave the list as it is. A missing key reads as 0, and an
    // out-of-range index clears the choice.
    if (!m_row.SettingsKey)
        return;
    const int index = params.IntValue(QLatin1String(m_row.SettingsKey), 0);
    cbRange->setCurrentIndex(index >= 0 && index < cbRange->count() ? index : -1);
}
