#pragma once
// Tuning frame: a checked "Необходима настройка" asks the main window to tune the sub-sensor
// ("-1,TUNING"); the box is clear whenever the dialog opens and after Cancel.
#include "multisensor/SettingsFR.h"

class QCheckBox;

class TfrN62XSettings : public TfrSettings
{
    Q_OBJECT
public:
    explicit TfrN62XSettings(QWidget *parent = nullptr);

    QCheckBox *chNeedSetup = nullptr;

    void SaveState() override;
    void RestoreState() override;
    void GetSetCommands(QStringList *list) override;
};
