/*
 * Builds the axis limits dialog and checks its two edits when OK is pressed. The constructor puts
 * a group box with two labelled edits above the OK/Cancel row and connects OK to bbOKClick.
 * bbOKClick reads the lower edit, then the upper one, then compares them, and stops at the first
 * failure with a warning and the focus on the edit at fault. Only a full pass stores both limits
 * and accepts, so Low and High keep the values of the last accepted OK.
 */
#include "measure/LimitsFM.h"

#include "measure/DialogButtons.h"

#include "core/Functions.h"
#include "platform/NumberFormat.h"
#include "platform/StringTable.h"
#include "platform/widgets/FormTranslator.h"
#include "platform/widgets/MessageBox.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// String-table ids that refuse passes to LoadStr for its two warnings.
constexpr int kNotANumber = 1010;
constexpr int kLowNotBelowHigh = 1011;

// A number written with the program's decimal separator only: with "," as the separator,
// "1.5" is no number here, although the lenient readers elsewhere take it.
bool readLimit(const QString &text, double &value)
{
    const QChar separator = DecimalSeparator();
    // Any point or comma that is not the separator rejects the whole text before it is parsed;
    // with "." as the separator, "2,5" stops here while "2.5" goes on to TryStrToFloatLocal.
    for (const QChar c : text)
        if ((c == u'.' || c == u',') && c != separator)
            return false;
    return TryStrToFloatLocal(text, value);
}

} // namespace

TfmLimits::TfmLimits(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmLimits"));
    setWindowTitle(QStringLiteral("Ось "));

    GroupBox1 = new QGroupBox(QStringLiteral("Пределы вдоль оси"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    lbeLow = new QLineEdit(GroupBox1);
    lbeLow->setObjectName(QStringLiteral("lbeLow"));
    lbLow = new QLabel(QStringLiteral("&Нижний предел :"), GroupBox1);
    lbLow->setObjectName(QStringLiteral("lbLow"));
    lbLow->setBuddy(lbeLow);
    lbeHigh = new QLineEdit(GroupBox1);
    lbeHigh->setObjectName(QStringLiteral("lbeHigh"));
    lbHigh = new QLabel(QStringLiteral("&Верхний предел :"), GroupBox1);
    lbHigh->setObjectName(QStringLiteral("lbHigh"));
    lbHigh->setBuddy(lbeHigh);
    auto *fields = new QFormLayout(GroupBox1);
    fields->addRow(lbLow, lbeLow);
    fields->addRow(lbHigh, lbeHigh);

    // OkCancelRow hands back bbOK and bbCancel, and the connect below needs bbOK, so it must
    // follow this call.
    auto *buttons = OkCancelRow(this, bbOK, bbCancel);
    connect(bbOK, &QPushButton::clicked, this, &TfmLimits::bbOKClick);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a dialog of one size
    // Texts of the current language are applied last, once every named widget exists.
    TranslateForm(this);
}

void TfmLimits::SetCaptionSuffix(const QString &suffix)
{
    setWindowTitle(QStringLiteral("Ось ") + suffix);
}

// Focus moves to the faulty edit before the warning. The result is always false; bbOKClick
// discards it with void.
bool TfmLimits::refuse(QLineEdit *edit, int textId)
{
    edit->setFocus();
    ShowMessage(this, LoadStr(textId), Caption::Warning, QMessageBox::Warning);
    return false;
}

void TfmLimits::bbOKClick()
{
    double low = 0;
    double high = 0;
    if (!readLimit(lbeLow->text(), low))
        return void(refuse(lbeLow, kNotANumber));
    if (!readLimit(lbeHigh->text(), high))
        return void(refuse(lbeHigh, kNotANumber));
    // Written as a negated less-than, so equal limits such as 5 and 5 are refused, and so is a NaN
    // limit; the warning focuses the lower edit.
    if (!(low < high))
        return void(refuse(lbeLow, kLowNotBelowHigh));
    // Stored only after all checks pass, so a refused OK leaves the previous limits in place.
    m_low = low;
    m_high = high;
    accept();
}
