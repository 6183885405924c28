/*
 * Edits one chart's settings, which are held in a name-value list. Load puts the name, the two
 * point formulas and five switches into the widgets, and Store writes them back through SetValue.
 * The check list gets one row per entry of kSwitchCaptions, and Store pairs row i with
 * kSwitchKeys[i]. Both tables must therefore keep the same order and hold five entries, because
 * the loops in Load and Store run over exactly five rows. ChartName gives the caller the edited
 * name.
 */
#include "processing/ChartSetupFM.h"

#include "processing/ProcessSetupLists.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using ProcessSetupLists::SetValue;

namespace
{

// The switches in the order of the check list, with their keys.
const char *const kSwitchKeys[] = {"UseMarker", "ShowAxis", "CalcSum", "UseInterval", "Points_Connect"};
// Row i of clbParams gets caption i, and Load and Store address the switches by this index.
const char *const kSwitchCaptions[] = {
    "Использовать маркер", "Показать оси координат", "Использовать интергирование",
    "Использовать интервал для аппроксимации", "Соединять точки на графике"};

} // namespace

TfmChartSetup::TfmChartSetup(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmChartSetup"));
    setWindowTitle(QStringLiteral("Параметры графика"));
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    edPointsX = new QLineEdit(this);
    edPointsX->setObjectName(QStringLiteral("edPointsX"));
    edPointsY = new QLineEdit(this);
    edPointsY->setObjectName(QStringLiteral("edPointsY"));
    clbParams = new QListWidget(this);
    clbParams->setObjectName(QStringLiteral("clbParams"));
    for (const char *caption : kSwitchCaptions) {
        auto *item = new QListWidgetItem(QString::fromUtf8(caption), clbParams);
        // Without ItemIsSelectable the rows can be checked but not selected.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The labels have no parent when they are made; adding them to the layout places them in the
    // dialog, which then owns them.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Название:")));
    layout->addWidget(edName);
    layout->addWidget(new QLabel(QStringLiteral("&Формула для вычисления абсциссы :")));
    layout->addWidget(edPointsX);
    layout->addWidget(new QLabel(QStringLiteral("&Формула для вычисления ординаты :")));
    layout->addWidget(edPointsY);
    layout->addWidget(clbParams);
    layout->addWidget(buttons);
}

void TfmChartSetup::Load(const tNameValueList &chart, const QString &name)
{
    // The name comes from the caller's page caption rather than from the list, although Store
    // writes it under "Name".
    edName->setText(name);
    edPointsX->setText(chart.Value(QStringLiteral("Points_X")));
    edPointsY->setText(chart.Value(QStringLiteral("Points_Y")));
    // "1" for the plain switches; the sum and the joining of points as any count above 0.
    const bool on[] = {
        chart.Value(QStringLiteral("UseMarker")) == QLatin1String("1"),
        chart.Value(QStringLiteral("ShowAxis")) == QLatin1String("1"),
        chart.IntValue(QStringLiteral("CalcSum"), 0) > 0,
        chart.Value(QStringLiteral("UseInterval")) == QLatin1String("1"),
        chart.IntValue(QStringLiteral("Points_Connect"), 0) > 0,
    };
    // Row i takes on[i], whose order matches kSwitchKeys.
    for (int i = 0; i < 5; ++i)
        clbParams->item(i)->setCheckState(on[i] ? Qt::Checked : Qt::Unchecked);
}

QString TfmChartSetup::ChartName() const
{
    return edName->text();
}

void TfmChartSetup::Store(tNameValueList &chart) const
{
    SetValue(chart, QStringLiteral("Name"), edName->text());
    SetValue(chart, QStringLiteral("Points_X"), edPointsX->text());
    SetValue(chart, QStringLiteral("Points_Y"), edPointsY->text());
    // A CalcSum or Points_Connect count such as 3 loads as checked and is stored back as "1"; any
    // unchecked switch becomes "0".
    for (int i = 0; i < 5; ++i)
        SetValue(chart, QString::fromLatin1(kSwitchKeys[i]),
                 clbParams->item(i)->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
}
