#pragma once
// Six-axis sub-sensor frame: acceleration ("ACC_RANGE" 0-3) and angular-rate ("GYRO_RANGE"
// 0-4) ranges, the codes and texts of the motion windows.
#include "multisensor/SettingsFR.h"

class QComboBox;
class QLabel;

class TfrN383Settings : public TfrSettings
{
    Q_OBJECT
public:
    explicit TfrN383Settings(QWidget *parent = nullptr);

    QLabel *lbAccRange = nullptr;
    QComboBox *cbAccRange = nullptr;
    QLabel *lbGyroRange = nullptr;
    QComboBox *cbGyroRange = nullptr;

    void GetQueryCommands(QStringList *list) override;
    void SaveState() override;
    void RestoreState() override;
    void GetSetCommands(QStringList *list) override;
    void LoadSettings(const tNameValueList &params) override;
    void ParseReply(const QString &command, const QString &reply) override;

private:
    int m_savedAcc = -1;
    int m_savedGyro = -1;
};
