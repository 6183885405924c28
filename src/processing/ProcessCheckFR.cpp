/*
 * Builds one check frame and keeps its colour and enabled state in step with `Check`. The frame
 * has a bold caption, an 80-pixel answer edit and a hidden edit for the expected value. Text
 * changes in either edit go into `Check`, then `Compare` repaints the answer's background and sets
 * whether the frame is enabled. `RightAnswer` is emitted only when an edit turns the check from
 * not right to right. An event filter shows the hint when the caption is double-clicked, and it
 * turns both '.' and ',' into the program's decimal separator.
 */
#include "processing/ProcessCheckFR.h"

#include "platform/NumberFormat.h"
#include "platform/widgets/MessageBox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

TfrProcessCheck::TfrProcessCheck(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 8, 2);
    layout->setSpacing(0);

    lbCheck = new QLabel(Check.Caption, this);
    lbCheck->setObjectName(QStringLiteral("lbCheck"));
    QFont bold = lbCheck->font();
    bold.setBold(true);
    lbCheck->setFont(bold);
    lbCheck->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lbCheck->installEventFilter(this);

    edValue = new QLineEdit(this);
    edValue->setObjectName(QStringLiteral("edValue"));
    edValue->setFixedWidth(80);
    edValue->installEventFilter(this);

    edCheck = new QLineEdit(this);
    edCheck->setObjectName(QStringLiteral("edCheck"));
    // The expected-value edit is never added to the layout. It only holds text, so that
    // `SetExpected` runs through the same `textChanged` path as a typed answer.
    edCheck->hide();

    layout->addWidget(lbCheck);
    layout->addWidget(edValue);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    // RightAnswer goes out once the frame shows its colour and is locked, so the window's
    // recalculation sees a right frame.
    connect(edValue, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The state is read before the update, so the signal fires once on the transition. It does
        // not fire again on later edits while the answer stays right.
        const bool wasRight = Check.IsRight();
        Check.SetValueText(text);
        Compare();
        if (!wasRight && Check.IsRight())
            Q_EMIT RightAnswer();
    });
    connect(edCheck, &QLineEdit::textChanged, this, [this](const QString &text) {
        const bool wasRight = Check.IsRight();
        Check.SetCheckText(text);
        Compare();
        if (!wasRight && Check.IsRight())
            Q_EMIT RightAnswer();
    });
    // Colours the still-empty answer and sets the enabled state before any text arrives.
    Compare();
}

void TfrProcessCheck::SetCaption(const QString &caption)
{
    Check.Caption = caption;
    lbCheck->setText(caption);
}

void TfrProcessCheck::SetExpected(const QString &text)
{
    if (!Check.IsRight())
        edCheck->setText(text);
}

void TfrProcessCheck::SetAnswer(const QString &text)
{
    // When `Check` reports that it is not enabled, the answer is dropped and the edit keeps its
    // current text.
    if (Check.Enabled())
        edValue->setText(text);
}

QColor TfrProcessCheck::ValueColour() const
{
    return CheckColourValue(Check.Colour());
}

void TfrProcessCheck::Compare()
{
    QPalette palette = edValue->palette();
    palette.setColor(QPalette::Base, ValueColour());
    // Black text keeps the answer readable on each of the check colours.
    palette.setColor(QPalette::Text, Qt::black);
    edValue->setPalette(palette);
    edValue->setAutoFillBackground(true);
    // This enables or disables the whole frame (caption and both edits), not just the answer.
    setEnabled(Check.Enabled());
}

bool TfrProcessCheck::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lbCheck && event->type() == QEvent::MouseButtonDblClick) {
        ShowMessage(this, Check.HintText(), -1, QMessageBox::NoIcon);
        return true;
    }
    if (watched == edValue && event->type() == QEvent::KeyPress) {
        // Either key types the decimal separator the program reads numbers with.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->text() == QLatin1String(".") || key->text() == QLatin1String(",")) {
            // `insert` replaces any selection at the cursor. Returning true swallows the original
            // key, so the typed character never reaches the edit.
            edValue->insert(QString(DecimalSeparator()));
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
