/*
 * Gives a sub-sensor a single tuning checkbox, which adds one command to the set list when
 * checked.
 */
#include "multisensor/N62XSettingsFR.h"

#include <QCheckBox>

TfrN62XSettings::TfrN62XSettings(QWidget *parent) : TfrSettings(parent)
{
    setObjectName(QStringLiteral("TfrN62XSettings"));
    chNeedSetup = new QCheckBox(QStringLiteral("Необходима настройка"), this);
    chNeedSetup->setObjectName(QStringLiteral("chNeedSetup"));
    chNeedSetup->setGeometry(16, 24, 145, 17);
}

void TfrN62XSettings::SaveState()
{
    chNeedSetup->setChecked(false);
}
void TfrN62XSettings::RestoreState()
{
    chNeedSetup->setChecked(false);
}

void TfrN62XSettings::GetSetCommands(QStringList *list)
{
    if (!list)
        return;
    // The list is emptied first, so an unchecked box yields no commands at all.
    list->clear();
    if (chNeedSetup->isChecked())
        list->append(QStringLiteral("-1,TUNING"));
}
