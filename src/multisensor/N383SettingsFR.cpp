/*
 * Builds the six-axis sub-sensor's settings page from two drop-down lists, for the acceleration
 * and angular-rate ranges, filled with the motion tables' range texts. A list's item index is the
 * range code written to the device. The window uses the frame to query the current ranges and read
 * the replies into the lists. It also keeps and restores the choice around a dialog, and turns the
 * choice into set commands.
 */
#include "multisensor/N383SettingsFR.h"

#include "catalogue/NameValueList.h"
#include "core/Exceptions.h"
#include "sensors/motion/MotionTables.h"

#include <QComboBox>
#include <QLabel>

namespace
{
// Sets the caption at left 16 with its list 19 pixels below it. Object names are "lb" or "cb"
// followed by the name. The list starts with nothing chosen until a reply or a saved setting picks
// an item.
QComboBox *AddList(QWidget *frame, QLabel *&label, const QString &name, const QString &caption, int top,
                   const QStringList &items)
{
    label = new QLabel(caption, frame);
    label->setObjectName(QStringLiteral("lb") + name);
    label->move(16, top);
    auto *list = new QComboBox(frame);
    list->setObjectName(QStringLiteral("cb") + name);
    list->setGeometry(16, top + 19, 145, 21);
    list->addItems(items);
    list->setCurrentIndex(-1);
    label->setBuddy(list);
    return list;
}

// An index outside the list, such as 7 on a four-item list, clears the choice rather than picking
// an item.
void ChooseIndex(QComboBox *list, int index)
{
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}
} // namespace

TfrN383Settings::TfrN383Settings(QWidget *parent) : TfrSettings(parent)
{
    setObjectName(QStringLiteral("TfrN383Settings"));
    cbAccRange = AddList(this, lbAccRange, QStringLiteral("AccRange"), QStringLiteral("Ускорение :"), 21,
                         RangeItemTexts(AccRangeItems));
    cbGyroRange = AddList(this, lbGyroRange, QStringLiteral("GyroRange"),
                          QStringLiteral("Угловая скорость :"), 77, RangeItemTexts(GyroRangeItems));
}

void TfrN383Settings::GetQueryCommands(QStringList *list)
{
    if (!list)
        return;
    list->clear();
    list->append(QStringLiteral("1,ACC_RANGE=?"));
    list->append(QStringLiteral("1,GYRO_RANGE=?"));
}

void TfrN383Settings::ParseReply(const QString &command, const QString &reply)
{
    // Only one-character replies are treated as range codes; any other reply leaves both lists
    // unchanged.
    if (reply.size() != 1)
        return;
    if (command == QLatin1String("ACC_RANGE=?"))
        cbAccRange->setCurrentIndex(RangeReplyIndex(reply, cbAccRange->count()));
    else if (command == QLatin1String("GYRO_RANGE=?"))
        cbGyroRange->setCurrentIndex(RangeReplyIndex(reply, cbGyroRange->count()));
}

void TfrN383Settings::SaveState()
{
    m_savedAcc = cbAccRange->currentIndex();
    m_savedGyro = cbGyroRange->currentIndex();
}

void TfrN383Settings::RestoreState()
{
    cbAccRange->setCurrentIndex(m_savedAcc);
    cbGyroRange->setCurrentIndex(m_savedGyro);
}

void TfrN383Settings::GetSetCommands(QStringList *list)
{
    if (!list)
        return;
    // A list with nothing chosen cannot say which range to set.
    if (cbAccRange->currentIndex() < 0 || cbGyroRange->currentIndex() < 0)
        throw Exception(QStringLiteral("Unknown range"));
    list->clear();
    list->append(QStringLiteral("0,ACC_RANGE=") + QString::number(cbAccRange->currentIndex()));
    list->append(QStringLiteral("0,GYRO_RANGE=") + QString::number(cbGyroRange->currentIndex()));
    // After both ranges are set, the new acceleration and angular-rate limits are queried.
    for (const char *query :
         {"39,ACC_MIN_VALUE=?", "39,ACC_MAX_VALUE=?", "39,GYRO_MIN_VALUE=?", "39,GYRO_MAX_VALUE=?"})
        list->append(QLatin1String(query));
}

void TfrN383Settings::LoadSettings(const tNameValueList &params)
{
    // A missing key falls back to code 0, and a stored value beyond the list clears that list.
    ChooseIndex(cbAccRange, params.IntValue(QStringLiteral("AccelRange"), 0));
    ChooseIndex(cbGyroRange, params.IntValue(QStringLiteral("GyroRange"), 0));
}
