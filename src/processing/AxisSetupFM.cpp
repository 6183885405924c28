/*
 * A dialog that edits one plot axis. It fills its edits from the axis on construction, and Apply
 * writes them back to the axis and records them in a name-value list under a prefix. Execute runs
 * it modally on the stack and calls Apply only after OK.
 */
#include "processing/AxisSetupFM.h"

#include "core/Exceptions.h"
#include "core/Functions.h"
#include "platform/NumberFormat.h"
#include "platform/plot/PlotAxis.h"
#include "platform/widgets/MessageBox.h"
#include "processing/ProcessSetupLists.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

using ProcessSetupLists::SetValue;

TfmAxisSetup::TfmAxisSetup(QWidget *owner, PlotAxis *axis) : QDialog(owner), m_axis(axis)
{
    setObjectName(QStringLiteral("fmAxisSetup"));
    setWindowTitle(QStringLiteral("Параметры оси"));
    const QChar separator = QLocale::system().decimalPoint().at(0);
    edCaption = new QLineEdit(axis->Caption(), this);
    edCaption->setObjectName(QStringLiteral("edCaption"));
    // Limits appear in the "0.000" format with the system's decimal separator, so the user edits
    // them as locally written numbers.
    edMin = new QLineEdit(FormatFloat(QStringLiteral("0.000"), axis->Min(), separator), this);
    edMin->setObjectName(QStringLiteral("edMin"));
    edMax = new QLineEdit(FormatFloat(QStringLiteral("0.000"), axis->Max(), separator), this);
    edMax->setObjectName(QStringLiteral("edMax"));
    chAutoMin = new QCheckBox(QStringLiteral("Автоматически"), this);
    chAutoMin->setObjectName(QStringLiteral("chAutoMin"));
    chAutoMin->setChecked(axis->AutoMin());
    chAutoMax = new QCheckBox(QStringLiteral("Автоматически"), this);
    chAutoMax->setObjectName(QStringLiteral("chAutoMax"));
    chAutoMax->setChecked(axis->AutoMax());

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Название:")), 0, 0);
    // The caption edit spans the two right-hand columns; each limit shares its row with its
    // automatic check box.
    grid->addWidget(edCaption, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Минимум:")), 1, 0);
    grid->addWidget(edMin, 1, 1);
    grid->addWidget(chAutoMin, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Максимум:")), 2, 0);
    grid->addWidget(edMax, 2, 1);
    grid->addWidget(chAutoMax, 2, 2);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Only Cancel is relabelled; OK keeps Qt's text.
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

bool TfmAxisSetup::Apply(tNameValueList &chart, const QString &prefix)
{
    // The caption is set before the limits are parsed, so a bad limit still leaves the new caption
    // on the axis.
    m_axis->SetCaption(edCaption->text());
    double min = 0, max = 0;
    try {
        min = StrToFloatLocal(edMin->text());
        max = StrToFloatLocal(edMax->text());
    } catch (const EConvertError &e) {
        // On a bad limit the axis takes only the caption and the automatic flags; neither limit
        // and no list entry changes.
        m_axis->SetAutoMin(chAutoMin->isChecked());
        m_axis->SetAutoMax(chAutoMax->isChecked());
        ShowError(this, QString::fromUtf8(e.what()));
        return false;
    }
    // Limits set by hand clear the automatic flags of the axis: the flags come after them.
    m_axis->SetMinMax(min, max);
    m_axis->SetAutoMin(chAutoMin->isChecked());
    m_axis->SetAutoMax(chAutoMax->isChecked());
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    // The list stores the limits as typed, in the local format, not the parsed numbers.
    SetValue(chart, prefix + QStringLiteral("_Min"), edMin->text());
    SetValue(chart, prefix + QStringLiteral("_Max"), edMax->text());
    SetValue(chart, prefix + QStringLiteral("_Caption"), edCaption->text());
    SetValue(chart, prefix + QStringLiteral("_AutoMin"), flag(chAutoMin->isChecked()));
    SetValue(chart, prefix + QStringLiteral("_AutoMax"), flag(chAutoMax->isChecked()));
    return true;
}

bool TfmAxisSetup::Execute(QWidget *owner, PlotAxis *axis, tNameValueList &chart, const QString &prefix)
{
    TfmAxisSetup dialog(owner, axis);
    // Apply runs only on OK, and a false from Apply still returns false even though the dialog has
    // closed.
    return dialog.exec() == QDialog::Accepted && dialog.Apply(chart, prefix);
}
