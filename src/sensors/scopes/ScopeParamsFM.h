#pragma once
// The settings dialog of the two-channel oscilloscopes (mode, sweep, trigger, and per
// channel: on, trace, zero line, and for the voltage oscilloscope sensitivity and
// coupling). It is the only store of the settings the window sends; the window reads it
// into ScopeSettings, and puts the remembered choices back when the user cancels.
#include "sensors/scopes/ScopeSetup.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

class TfmScopeParams : public QDialog
{
    Q_OBJECT
public:
    QComboBox *cbMode = nullptr;
    QComboBox *cbFreq = nullptr;
    QComboBox *cbChStartup = nullptr;
    QComboBox *cbStartupLevel = nullptr; // editable
    QComboBox *cbSignalType = nullptr;
    QComboBox *cbStartupPos = nullptr;
    QCheckBox *chChannel0 = nullptr, *chChannel1 = nullptr;
    QCheckBox *chDrawSignal0 = nullptr, *chDrawSignal1 = nullptr;
    QComboBox *cbZeroPosition0 = nullptr, *cbZeroPosition1 = nullptr;
    QCheckBox *chDrawZeroLine0 = nullptr, *chDrawZeroLine1 = nullptr;
    // Voltage oscilloscope only (null otherwise):
    QComboBox *cbGain0 = nullptr, *cbGain1 = nullptr;
    QComboBox *cbSignalType0 = nullptr, *cbSignalType1 = nullptr;
    QGroupBox *gbGeneral = nullptr, *gbStartup = nullptr, *gbChannels = nullptr;
    QPushButton *bbOK = nullptr, *bbCancel = nullptr;

    ScopeSettings Settings() const;
    // Remembers the list choices and the level text; Restore puts them back.
    void Remember();
    void Restore();

protected:
    TfmScopeParams(bool voltage, QWidget *owner);

private:
    struct Remembered {
        std::vector<int> items;
        QString level;
    };
    std::vector<QComboBox *> rememberedLists() const;
    Remembered m_remembered;
};

class TfmS941_Params : public TfmScopeParams
{
    Q_OBJECT
public:
    explicit TfmS941_Params(QWidget *owner) : TfmScopeParams(false, owner) {}
};

class TfmR541_Params : public TfmScopeParams
{
    Q_OBJECT
public:
    explicit TfmR541_Params(QWidget *owner) : TfmScopeParams(true, owner) {}
};
