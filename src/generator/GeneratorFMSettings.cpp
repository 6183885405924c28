// The signal files and the start-up file: the section "Signal" of an ini file.
#include "generator/GeneratorFM.h"

#include "platform/IniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

namespace
{

const QString kSection = QStringLiteral("Signal");

// The edit's text as a whole number, or the fallback when it is not one.
int wholeOr(const QLineEdit *edit, int fallback)
{
    int value = 0;
    return TryWholeNumber(edit->text(), &value) ? value : fallback;
}

} // namespace

void TfmGenerator::LoadSettings(const QString &fileName)
{
    const IniFile ini(fileName);
    // The controls take the file's values one by one; the sound is rebuilt once, at the
    // end, from all of them.
    m_loading = true;
    cbWaveFormL->blockSignals(true);
    // A waveform the list does not have would build silence: the first one plays instead.
    int waveform = ini.readInteger(kSection, QStringLiteral("SignalType"), 0);
    if (waveform < 0 || waveform >= cbWaveFormL->count()) {
        qWarning("%s: SignalType=%d is no waveform of the list; the first one is used.", qPrintable(fileName),
                 waveform);
        waveform = 0;
    }
    cbWaveFormL->setCurrentIndex(waveform);
    cbWaveFormL->blockSignals(false);
    trAmpL->setValue(ini.readInteger(kSection, QStringLiteral("Amp"), 25));
    trFreqL->setValue(ini.readInteger(kSection, QStringLiteral("Freq"), 1000));
    lbeLStep->setText(QString::number(ini.readInteger(kSection, QStringLiteral("Step"), 1)));
    chContinuesL->setChecked(ini.readBool(kSection, QStringLiteral("Continuous"), true));
    lbeOffsetL->setText(ini.readString(kSection, QStringLiteral("Offset"), QStringLiteral("0")));
    lbeSignalL->setText(QString::number(ini.readInteger(kSection, QStringLiteral("SignalTime"), 10)));
    lbeTimeoutL->setText(QString::number(ini.readInteger(kSection, QStringLiteral("Timeout"), 1000)));
    m_loading = false;
    cbWaveFormLChange();
}

void TfmGenerator::SaveSettings(const QString &fileName)
{
    IniFile ini(fileName);
    ini.writeInteger(kSection, QStringLiteral("SignalType"), cbWaveFormL->currentIndex());
    ini.writeInteger(kSection, QStringLiteral("Amp"), trAmpL->value());
    ini.writeInteger(kSection, QStringLiteral("Freq"), trFreqL->value());
    ini.writeString(kSection, QStringLiteral("Step"), lbeLStep->text());
    ini.writeBool(kSection, QStringLiteral("Continuous"), chContinuesL->isChecked());
    ini.writeString(kSection, QStringLiteral("Offset"), lbeOffsetL->text());
    ini.writeInteger(kSection, QStringLiteral("SignalTime"), wholeOr(lbeSignalL, 100));
    ini.writeInteger(kSection, QStringLiteral("Timeout"), wholeOr(lbeTimeoutL, 900));
}
