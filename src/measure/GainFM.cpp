#include "measure/GainFM.h"

#include "core/Functions.h"
#include "measure/DialogButtons.h"
#include "platform/NumberFormat.h"
#include "platform/StringTable.h"
#include "platform/widgets/MessageBox.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace
{
constexpr double MinGain = 70;
constexpr double MaxGain = 1280;

double ItemGain(const QString &text)
{
    return text.toDouble();
}
} // namespace

QStringList FirstStageGains()
{
    QStringList gains;
    for (int i = 0; i < 128; ++i)
        gains.append(FormatFloat(QStringLiteral("0.000"), 4 * std::pow(1.6, i / 127.0)));
    return gains;
}

QStringList SecondStageGains()
{
    return {QStringLiteral("17.5"), QStringLiteral("25"),  QStringLiteral("35"),  QStringLiteral("50"),
            QStringLiteral("70"),   QStringLiteral("100"), QStringLiteral("140"), QStringLiteral("200")};
}

GainPair FindGainPair(double wanted)
{
    static const QStringList first = FirstStageGains();
    static const QStringList second = SecondStageGains();
    GainPair best{0, 0, 2048};
    for (int i = 0; i < first.size(); ++i)
        for (int j = 0; j < second.size(); ++j) {
            const double e = std::fabs(ItemGain(first[i]) * ItemGain(second[j]) - wanted);
            if (e < best.error)
                best = {i, j, e};
        }
    return best;
}

TfmGain::TfmGain(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmGain"));
    setWindowTitle(QStringLiteral("Расчет усилителя"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    cbFirstGain = new QComboBox(this);
    cbFirstGain->setObjectName(QStringLiteral("cbFirstGain"));
    cbFirstGain->addItems(FirstStageGains());
    cbFirstGain->setEnabled(false);
    cbSecondGain = new QComboBox(this);
    cbSecondGain->setObjectName(QStringLiteral("cbSecondGain"));
    cbSecondGain->addItems(SecondStageGains());
    cbSecondGain->setEnabled(false);
    auto *stages = new QHBoxLayout;
    stages->addWidget(cbFirstGain);
    stages->addWidget(cbSecondGain);
    form->addRow(stages);
    lbeCoeff = new QLineEdit(this);
    lbeCoeff->setObjectName(QStringLiteral("lbeCoeff"));
    sbCalcGain = new QToolButton(this);
    sbCalcGain->setObjectName(QStringLiteral("sbCalcGain"));
    sbCalcGain->setText(QStringLiteral("="));
    auto *coeff = new QHBoxLayout;
    coeff->addWidget(lbeCoeff, 1);
    coeff->addWidget(sbCalcGain);
    form->addRow(QStringLiteral("&Коэффициент (70..1280) :"), coeff);
    edError = new QLineEdit(QStringLiteral("<???>"), this);
    edError->setObjectName(QStringLiteral("edError"));
    edError->setReadOnly(true);
    form->addRow(edError);
    udOffset = new QSpinBox(this);
    udOffset->setObjectName(QStringLiteral("lbeOffset"));
    udOffset->setRange(0, 255);
    udOffset->setValue(0);
    form->addRow(QStringLiteral("&Смещение :"), udOffset);
    QHBoxLayout *row = OkCancelRow(this, BitBtn1, BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    layout->addLayout(row);

    connect(sbCalcGain, &QToolButton::clicked, this, [this] { sbCalcGainClick(); });
    connect(lbeCoeff, &QLineEdit::textChanged, this, [this] { sbCalcGainClick(); });
    lbeCoeff->installEventFilter(this);
}

bool TfmGain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lbeCoeff && event->type() == QEvent::FocusOut)
        sbCalcGainClick();
    return QDialog::eventFilter(watched, event);
}

double TfmGain::SelectedProduct() const
{
    return ItemGain(cbFirstGain->currentText()) * ItemGain(cbSecondGain->currentText());
}

void TfmGain::sbCalcGainClick()
{
    double wanted = 0;
    const bool number = TryStrToFloatLocal(FixDecimalSeparator(lbeCoeff->text()), wanted);
    if (!number || wanted < MinGain || wanted > MaxGain) {
        if (!lbeCoeff->hasFocus()) {
            ShowMessage(this,
                        number ? QStringLiteral("Введите значение в диапазоне от 70 до 1280") : LoadStr(1010),
                        Caption::Warning, QMessageBox::Warning);
            lbeCoeff->setFocus();
        }
        return;
    }
    const GainPair pair = FindGainPair(wanted);
    cbFirstGain->setCurrentIndex(pair.first);
    cbSecondGain->setCurrentIndex(pair.second);
    edError->setText(FormatFloat(QStringLiteral("0.000"), SelectedProduct()) + QStringLiteral(" (Error=") +
                     FormatFloat(QStringLiteral("0.000"), pair.error) + QLatin1Char(')'));
}
