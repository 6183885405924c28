/*
 * Builds the F347 parameters dialog: seven labelled fields in a form, with OK wired to accept. The
 * item order of each list is what the window maps to commands. cbMode items go to MODE=N, W or O,
 * and cbVoltPerDiv items to SCOPE=0, 1, 4 or 7. cbFreq texts, times 100, become the periods sent
 * as FREQ.
 */
#include "sensors/scopes/F347_ParamsFM.h"

#include "measure/DialogButtons.h"
#include "sensors/scopes/DialogLists.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmF347_Params::TfmF347_Params(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Параметры осциллографа"));
    setWindowIcon(QApplication::windowIcon());
    auto *layout = new QVBoxLayout(this);
    auto *pnParams = new QWidget(this);
    pnParams->setObjectName(QStringLiteral("pnParams"));
    auto *form = new QFormLayout(pnParams);
    cbMode = MakeList(pnParams, "cbMode", {"Автоматический", "Ждущий", "Однократный"}, 0);
    cbFreq = MakeList(pnParams, "cbFreq", {"0.2", "0.5", "1", "2", "5", "10", "20", "50"}, 0);
    cbVoltPerDiv = MakeList(pnParams, "cbVoltPerDiv", {"2", "1", "0.4", "0.2"}, 0);
    cbDirection = MakeList(pnParams, "cbDirection", {"Возрастание", "Убывание"}, 0);
    edLevel = new QLineEdit(QStringLiteral("0"), pnParams);
    edLevel->setObjectName(QStringLiteral("edLevel"));
    // Item 1, "100", matches the window's starting SampleCount.
    cbSample = MakeList(pnParams, "cbSample", {"50", "100", "200", "500", "1000"}, 1);
    edHistory = new QLineEdit(QStringLiteral("0"), pnParams);
    edHistory->setObjectName(QStringLiteral("edHistory"));
    form->addRow(QStringLiteral("&Режим :"), cbMode);
    form->addRow(QStringLiteral("Р&азвертка мс/дел:"), cbFreq);
    form->addRow(QStringLiteral("&Чувств., В/дел:"), cbVoltPerDiv);
    form->addRow(QStringLiteral("&Характер сигнала :"), cbDirection);
    form->addRow(QStringLiteral("&Уровень запуска :"), edLevel);
    form->addRow(QStringLiteral("&Выборка :"), cbSample);
    form->addRow(QStringLiteral("&Предыстория :"), edHistory);
    // The sample count and history rows are hidden together with their labels but are still filled
    // and read. Their values therefore still travel from the sensor's replies into the commands
    // sent after OK.
    for (QWidget *hidden : {static_cast<QWidget *>(cbSample), static_cast<QWidget *>(edHistory)}) {
        form->labelForField(hidden)->hide();
        hidden->hide();
    }
    layout->addWidget(pnParams);
    layout->addLayout(OkCancelRow(this, bbOk, bbCancel));
    bbOk->setObjectName(QStringLiteral("bbOk"));
    connect(bbOk, &QPushButton::clicked, this, &QDialog::accept);
}
