/*
 * Declares two frames whose lists and labels are public members; each frame keeps its saved choice
 * in a private index.
 */
#pragma once
// Signal-type frame of the voltage sub-sensors ("VOLTAGE=D" direct, "VOLTAGE=A" alternating);
// TfrR683Settings adds a range list ("RANGE" 0-3).
#include "multisensor/SettingsFR.h"

class QComboBox;
class QLabel;

class TfrR6XXSettings : public TfrSettings
{
    Q_OBJECT
public:
    explicit TfrR6XXSettings(QWidget *parent = nullptr);

    QLabel *lbSignal = nullptr;
    QComboBox *cbSignal = nullptr;

    void GetQueryCommands(QStringList *list) override;
    void SaveState() override;
    void RestoreState() override;
    void GetSetCommands(QStringList *list) override;
    void LoadSettings(const tNameValueList &params) override;
    void ParseReply(const QString &command, const QString &reply) override;

private:
    // Stays -1 until SaveState runs, so a RestoreState before that clears the list's choice.
    int m_savedSignal = -1;
};

// Extends the signal frame with the range list; it overrides all six operations, and each override
// calls the base version.
class TfrR683Settings : public TfrR6XXSettings
{
    Q_OBJECT
public:
    explicit TfrR683Settings(QWidget *parent = nullptr);

    QLabel *lbRange = nullptr;
    QComboBox *cbRange = nullptr;

    void GetQueryCommands(QStringList *list) override;
    void SaveState() override;
    void RestoreState() override;
    void GetSetCommands(QStringList *list) override;
    void LoadSettings(const tNameValueList &params) override;
    void ParseReply(const QString &command, const QString &reply) override;

private:
    int m_savedRange = -1;
};
