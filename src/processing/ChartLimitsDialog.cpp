/*
 * Asks for one axis' lower and upper limits in a modal dialog. The fields start with the current
 * limits, formatted with the system decimal separator. accept() parses and checks both fields
 * before storing them, and Ask() runs the dialog and copies the stored limits back only on OK.
 */
#include "processing/ChartLimitsDialog.h"

#include "core/Functions.h"
#include "platform/NumberFormat.h"
#include "platform/widgets/MessageBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

bool ReadLimitText(const QString &text, double &value)
{
    QString number = text.trimmed();
    // A comma becomes a point, so "1,5" and "1.5" read alike; the parse runs while the dot
    // separator object is alive.
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    const DotDecimalSeparator dot;
    return TryStrToFloatLocal(number, value);
}

ChartLimitsDialog::ChartLimitsDialog(QWidget *parent, const QString &axis, double low, double high)
    : QDialog(parent), m_low(low), m_high(high)
{
    setWindowTitle(QStringLiteral("Ось ") + axis);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *layout = new QFormLayout(this);
    lbeLow = new QLineEdit(FormatFloat(QStringLiteral("0.###"), low, SystemDecimalSeparator()), this);
    lbeLow->setObjectName(QStringLiteral("lbeLow"));
    lbeHigh = new QLineEdit(FormatFloat(QStringLiteral("0.###"), high, SystemDecimalSeparator()), this);
    lbeHigh->setObjectName(QStringLiteral("lbeHigh"));
    layout->addRow(QStringLiteral("&Нижний предел :"), lbeLow);
    layout->addRow(QStringLiteral("&Верхний предел :"), lbeHigh);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ChartLimitsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ChartLimitsDialog::reject);
}

void ChartLimitsDialog::accept()
{
    double low = 0, high = 0;
    // The fields are checked in turn; the first one that fails is named in the message and gets
    // the focus, nothing is stored, and the dialog stays open.
    if (!ReadLimitText(lbeLow->text(), low)) {
        ShowError(this, QStringLiteral("\"%1\" - не число.").arg(lbeLow->text()));
        lbeLow->setFocus();
        return;
    }
    if (!ReadLimitText(lbeHigh->text(), high)) {
        ShowError(this, QStringLiteral("\"%1\" - не число.").arg(lbeHigh->text()));
        lbeHigh->setFocus();
        return;
    }
    // Equal limits, such as 5 and 5, are refused as well as reversed ones.
    if (!(low < high)) {
        ShowError(this, QStringLiteral("Нижний предел должен быть меньше верхнего."));
        lbeLow->setFocus();
        return;
    }
    m_low = low;
    m_high = high;
    QDialog::accept();
}

bool ChartLimitsDialog::Ask(QWidget *parent, const QString &axis, double &low, double &high)
{
    // m_low and m_high start as the passed limits, so on Cancel the caller's low and high stay
    // untouched.
    ChartLimitsDialog dialog(parent, axis, low, high);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    low = dialog.Low();
    high = dialog.High();
    return true;
}
