/*
 * Builds the frames for the voltage sub-sensors from drop-down lists and turns them into command
 * lines. TfrR6XXSettings has one signal-type list, where item 0 is direct current and item 1
 * alternating, and it answers "VOLTAGE". TfrR683Settings adds a four-item range list that is sent
 * as "RANGE=<index>". Every override in the derived frame runs the base one first, so the signal's
 * lines come before the range's. Query replies and loaded settings set the lists, and SaveState
 * and RestoreState copy the chosen indexes to private fields and back.
 */
#include "multisensor/R6XXSettingsFR.h"

#include "catalogue/NameValueList.h"
#include "core/Exceptions.h"
#include "multisensor/RangeSettingsFR.h"

#include <QComboBox>
#include <QLabel>

namespace
{
// Places a caption at (16, top) and its list 19 pixels below it. The label is named "lb" plus the
// list's name after its first two characters ("cbSignal" gives "lbSignal"), which is how the
// constructors find the label again.
QComboBox *AddList(QWidget *frame, const char *name, const QString &caption, int top,
                   const QStringList &items)
{
    auto *label = new QLabel(caption, frame);
    label->setObjectName(QStringLiteral("lb") + QLatin1String(name + 2));
    label->move(16, top);
    auto *list = new QComboBox(frame);
    list->setObjectName(QLatin1String(name));
    list->setGeometry(16, top + 19, 145, 21);
    list->addItems(items);
    label->setBuddy(list);
    return list;
}
} // namespace

TfrR6XXSettings::TfrR6XXSettings(QWidget *parent) : TfrSettings(parent)
{
    setObjectName(QStringLiteral("TfrR6XXSettings"));
    cbSignal = AddList(this, "cbSignal", QStringLiteral("Тип сигнала :"), 21,
                       {QStringLiteral("Постоянный ток"), QStringLiteral("Переменный ток")});
    lbSignal = findChild<QLabel *>(QStringLiteral("lbSignal"));
    cbSignal->setCurrentIndex(0);
}

void TfrR6XXSettings::GetQueryCommands(QStringList *list)
{
    if (!list)
        return;
    list->clear();
    list->append(QStringLiteral("1,VOLTAGE=?"));
}

// Matches the bare command, without the reply-length prefix of the query line. Replies of any
// other length are ignored, but a one-character reply other than "D" or "A" throws and leaves the
// list as it was.
void TfrR6XXSettings::ParseReply(const QString &command, const QString &reply)
{
    if (command != QLatin1String("VOLTAGE=?") || reply.size() != 1)
        return;
    if (reply == QLatin1String("D"))
        cbSignal->setCurrentIndex(0);
    else if (reply == QLatin1String("A"))
        cbSignal->setCurrentIndex(1);
    else
        throw Exception(QStringLiteral("Invalid voltage response"));
}

void TfrR6XXSettings::SaveState()
{
    m_savedSignal = cbSignal->currentIndex();
}
void TfrR6XXSettings::RestoreState()
{
    cbSignal->setCurrentIndex(m_savedSignal);
}

// The index is checked before the list is cleared, so a throw leaves the caller's list as it was;
// nothing chosen (-1) is one such case.
void TfrR6XXSettings::GetSetCommands(QStringList *list)
{
    if (!list)
        return;
    const int index = cbSignal->currentIndex();
    if (index != 0 && index != 1)
        throw Exception(QStringLiteral("Unknown signal type"));
    list->clear();
    list->append(index == 0 ? QStringLiteral("0,VOLTAGE=D") : QStringLiteral("0,VOLTAGE=A"));
    list->append(QStringLiteral("39,MIN_VALUE=?"));
    list->append(QStringLiteral("39,MAX_VALUE=?"));
}

// A missing "Voltage" or any other value leaves the list unchanged.
void TfrR6XXSettings::LoadSettings(const tNameValueList &params)
{
    const QString voltage = params.Value(QStringLiteral("Voltage"));
    if (voltage == QLatin1String("D"))
        cbSignal->setCurrentIndex(0);
    else if (voltage == QLatin1String("A"))
        cbSignal->setCurrentIndex(1);
}

TfrR683Settings::TfrR683Settings(QWidget *parent) : TfrR6XXSettings(parent)
{
    setObjectName(QStringLiteral("TfrR683Settings"));
    cbRange = AddList(this, "cbRange", QStringLiteral("&Диапазон :"), 85,
                      {QStringLiteral("-15..+15B"), QStringLiteral("-10..+10B"), QStringLiteral("-5..+5B"),
                       QStringLiteral("-2..+2B")});
    lbRange = findChild<QLabel *>(QStringLiteral("lbRange"));
    // Nothing is chosen at first, so GetSetCommands throws until a range is picked or loaded.
    cbRange->setCurrentIndex(-1);
}

void TfrR683Settings::GetQueryCommands(QStringList *list)
{
    TfrR6XXSettings::GetQueryCommands(list);
    if (list)
        list->append(QStringLiteral("1,RANGE=?"));
}

// A one-digit reply picks the item it names ("2" chooses "-5..+5B"). A character outside "0"-"3"
// clears the choice to -1.
void TfrR683Settings::ParseReply(const QString &command, const QString &reply)
{
    TfrR6XXSettings::ParseReply(command, reply);
    if (command == QLatin1String("RANGE=?") && reply.size() == 1)
        cbRange->setCurrentIndex(DigitReplyIndex(reply, cbRange->count()));
}

void TfrR683Settings::SaveState()
{
    TfrR6XXSettings::SaveState();
    m_savedRange = cbRange->currentIndex();
}

void TfrR683Settings::RestoreState()
{
    TfrR6XXSettings::RestoreState();
    cbRange->setCurrentIndex(m_savedRange);
}

// Builds in a local list and assigns it only at the end, so a throw from the base or from the
// range check leaves the caller's list untouched. The range line and its two limit queries follow
// the base's three lines.
void TfrR683Settings::GetSetCommands(QStringList *list)
{
    if (!list)
        return;
    QStringList lines;
    TfrR6XXSettings::GetSetCommands(&lines);
    // Nothing chosen cannot be sent as a range either.
    const int index = cbRange->currentIndex();
    if (index < 0 || index > 3)
        throw Exception(QStringLiteral("Unknown range"));
    lines.append(QStringLiteral("0,RANGE=") + QString::number(index));
    lines.append(QStringLiteral("39,MIN_VALUE=?"));
    lines.append(QStringLiteral("39,MAX_VALUE=?"));
    *list = lines;
}

void TfrR683Settings::LoadSettings(const tNameValueList &params)
{
    TfrR6XXSettings::LoadSettings(params);
    const int index = params.IntValue(QStringLiteral("Range"), 0);
    // A missing "Range" reads as 0 and picks the first item; an index outside the list clears the
    // choice.
    cbRange->setCurrentIndex(index >= 0 && index < cbRange->count() ? index : -1);
}
