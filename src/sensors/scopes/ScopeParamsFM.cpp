/*
 * Builds the settings dialog shared by both two-channel oscilloscopes in three groups: general,
 * trigger and channels. The voltage flag adds the sensitivity and coupling rows and offers the
 * whole sweep table. Settings copies the current choices into a ScopeSettings value. Remember
 * stores the list indices in a fixed order together with the level text, and Restore writes them
 * back in that same order; the two subclasses only choose the flag.
 */
#include "sensors/scopes/ScopeParamsFM.h"

#include "measure/DialogButtons.h"
#include "sensors/scopes/DialogLists.h"
#include "sensors/scopes/ScopeConversions.h"
#include "sensors/scopes/ScopeSweep.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Every check box starts checked, so both channels, their traces and their zero lines are on by
// default.
QCheckBox *makeCheck(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(true);
    return box;
}

// Items run from "5" down to "-5", so index 5 is "0", where both zero-position lists start.
QStringList zeroItems()
{
    QStringList items;
    for (int i = 5; i >= -5; --i)
        items.append(QString::number(i));
    return items;
}

} // namespace

TfmScopeParams::TfmScopeParams(bool voltage, QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Параметры"));
    auto *layout = new QVBoxLayout(this);

    gbGeneral = new QGroupBox(QStringLiteral(" &Общие "), this);
    gbGeneral->setObjectName(QStringLiteral("gbGeneral"));
    auto *general = new QFormLayout(gbGeneral);
    cbMode = MakeList(gbGeneral, "cbMode", {"АВТО", "ЖДУЩИЙ", "ОДНОКРАТНЫЙ"}, 0);
    QStringList sweeps;
    const auto rows = SweepRows();
    // The range-less oscilloscope offers only the first TwoChannelSweepCount rows of the sweep
    // table, and the voltage one offers all of them. In both cases the list index equals the row
    // index that Settings passes on as sweep.
    const size_t sweepCount = voltage ? rows.size() : size_t(TwoChannelSweepCount);
    for (size_t i = 0; i < sweepCount; ++i)
        sweeps.append(QString::fromLatin1(rows[i].text));
    cbFreq = MakeList(gbGeneral, "cbFreq", sweeps, 0);
    general->addRow(QStringLiteral("&Режим работы :"), cbMode);
    general->addRow(QStringLiteral("Р&азвертка, мс/дел :"), cbFreq);
    layout->addWidget(gbGeneral);

    gbStartup = new QGroupBox(QStringLiteral(" &Условия запуска "), this);
    gbStartup->setObjectName(QStringLiteral("gbStartup"));
    auto *startup = new QFormLayout(gbStartup);
    cbChStartup = MakeList(gbStartup, "cbChStartup", {"Канал №1", "Канал №2"}, 0);
    // The level list has no items and no selection; its editable text is the level, starting at
    // "0".
    cbStartupLevel = MakeList(gbStartup, "cbStartupLevel", {}, -1);
    cbStartupLevel->setEditable(true);
    cbStartupLevel->setEditText(QStringLiteral("0"));
    cbSignalType = MakeList(gbStartup, "cbSignalType", {"ВОЗРАСТАНИЕ", "УБЫВАНИЕ"}, 0);
    // The trigger position index equals the digit shown, and Settings passes it on as
    // startPosition.
    cbStartupPos = MakeList(gbStartup, "cbStartupPos", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, 0);
    startup->addRow(QStringLiteral("&Канал для запуска :"), cbChStartup);
    startup->addRow(QStringLiteral("&Уровень запуска, B :"), cbStartupLevel);
    startup->addRow(QStringLiteral("&Характер сигнала :"), cbSignalType);
    startup->addRow(QStringLiteral("&Положение на экране :"), cbStartupPos);
    layout->addWidget(gbStartup);

    gbChannels = new QGroupBox(QStringLiteral(" &Каналы "), this);
    gbChannels->setObjectName(QStringLiteral("gbChannels"));
    auto *grid = new QGridLayout(gbChannels);
    chChannel0 = makeCheck(gbChannels, "chChannel0", QStringLiteral("Канал №1"));
    chChannel0->setStyleSheet(QStringLiteral("color: red"));
    chChannel1 = makeCheck(gbChannels, "chChannel1", QStringLiteral("Канал №2"));
    chChannel1->setStyleSheet(QStringLiteral("color: navy"));
    chDrawSignal0 = makeCheck(gbChannels, "chDrawSignal0", QString());
    chDrawSignal1 = makeCheck(gbChannels, "chDrawSignal1", QString());
    cbZeroPosition0 = MakeList(gbChannels, "cbZeroPosition0", zeroItems(), 5);
    cbZeroPosition1 = MakeList(gbChannels, "cbZeroPosition1", zeroItems(), 5);
    chDrawZeroLine0 = makeCheck(gbChannels, "chDrawZeroLine0", QString());
    chDrawZeroLine1 = makeCheck(gbChannels, "chDrawZeroLine1", QString());
    int row = 0;
    grid->addWidget(chChannel0, row, 1);
    // Channel captions head columns 1 and 2. Each later row puts its label in column 0 and the
    // channel 0 and channel 1 widgets beside it.
    grid->addWidget(chChannel1, row++, 2);
    auto addRow = [&](const QString &label, QWidget *first, QWidget *second) {
        auto *caption = new QLabel(label, gbChannels);
        caption->setBuddy(first); // shows the mnemonic
        grid->addWidget(caption, row, 0);
        grid->addWidget(first, row, 1);
        grid->addWidget(second, row++, 2);
    };
    // Gain lists exist only for the voltage oscilloscope and start at item 2 of ScopeGains.
    // Otherwise they stay null, which Settings and rememberedLists test.
    if (voltage) {
        QStringList gains;
        for (const ScopeGain &gain : ScopeGains())
            gains.append(QString::fromLatin1(gain.text));
        cbGain0 = MakeList(gbChannels, "cbGain0", gains, 2);
        cbGain1 = MakeList(gbChannels, "cbGain1", gains, 2);
        addRow(QStringLiteral("&Чувствительность канала, В/дел :"), cbGain0, cbGain1);
    }
    addRow(QStringLiteral("&Отображение сигнала :"), chDrawSignal0, chDrawSignal1);
    addRow(QStringLiteral("&Положение нулевой линии :"), cbZeroPosition0, cbZeroPosition1);
    addRow(QStringLiteral("Отображение &нулевой линии :"), chDrawZeroLine0, chDrawZeroLine1);
    if (voltage) {
        // Coupling items are 0 DC and 1 AC, the values PlanVoltageSetup turns into "=D" and "=A".
        cbSignalType0 = MakeList(gbChannels, "cbSignalType0", {"Постоянный", "Переменнный"}, 0);
        cbSignalType1 = MakeList(gbChannels, "cbSignalType1", {"Постоянный", "Переменный"}, 0);
        addRow(QStringLiteral("&Вид  сигнала :"), cbSignalType0, cbSignalType1);
    }
    layout->addWidget(gbChannels);
    layout->addLayout(OkCancelRow(this, bbOK, bbCancel));
    // Only OK is connected here, and it accepts the dialog.
    connect(bbOK, &QPushButton::clicked, this, &QDialog::accept);
}

ScopeSettings TfmScopeParams::Settings() const
{
    // Zero positions and the trace and zero-line boxes are not part of ScopeSettings. Without the
    // voltage lists, gain and coupling keep their defaults of {2, 2} and {0, 0}.
    ScopeSettings s;
    s.mode = cbMode->currentIndex();
    s.sweep = cbFreq->currentIndex();
    s.sweepText = cbFreq->currentText();
    s.startChannel = cbChStartup->currentIndex();
    s.level = cbStartupLevel->currentText();
    s.direction = cbSignalType->currentIndex();
    s.startPosition = cbStartupPos->currentIndex();
    s.channel = {chChannel0->isChecked(), chChannel1->isChecked()};
    // cbGain0 stands for all four voltage lists, since all of them are created under the same
    // voltage flag.
    if (cbGain0) {
        s.gain = {cbGain0->currentIndex(), cbGain1->currentIndex()};
        s.coupling = {cbSignalType0->currentIndex(), cbSignalType1->currentIndex()};
    }
    return s;
}

std::vector<QComboBox *> TfmScopeParams::rememberedLists() const
{
    // This order is the order of the remembered indices, and Restore pairs them by position, so
    // both must use this one list. Zero positions and check boxes are not remembered.
    std::vector<QComboBox *> lists{cbMode, cbSignalType, cbChStartup, cbStartupPos, cbFreq};
    for (QComboBox *list : {cbSignalType0, cbSignalType1, cbGain0, cbGain1})
        if (list)
            lists.push_back(list);
    return lists;
}

void TfmScopeParams::Remember()
{
    // Clearing first makes a second Remember replace the snapshot instead of appending to it.
    m_remembered.items.clear();
    for (QComboBox *list : rememberedLists())
        m_remembered.items.push_back(list->currentIndex());
    m_remembered.level = cbStartupLevel->currentText();
}

void TfmScopeParams::Restore()
{
    const std::vector<QComboBox *> lists = rememberedLists();
    // The loop stops at the shorter of the two, so a Restore before any Remember changes no list.
    for (size_t i = 0; i < lists.size() && i < m_remembered.items.size(); ++i)
        lists[i]->setCurrentIndex(m_remembered.items[i]);
    cbStartupLevel->setEditText(m_remembered.level);
}
