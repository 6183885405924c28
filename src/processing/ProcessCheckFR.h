#pragma once
// A check frame: the student types an intermediate result next to its caption, the
// processing window supplies the expected value, and the answer is coloured silver (no
// expected value yet), yellow (no answer), red (wrong) or lime (right). A right answer
// locks the frame and emits RightAnswer, on which the window recalculates. A double-click
// on the caption shows the expected value.
#include "processing/CheckFrames.h"

#include <QFrame>

class QLabel;
class QLineEdit;

class TfrProcessCheck : public QFrame
{
    Q_OBJECT
public:
    explicit TfrProcessCheck(QWidget *parent = nullptr);

    // The comparison logic; Check.Precision, Required, Formula, LinkedField and LinkedColumn
    // are set by the window.
    tProcessCheck Check;
    // The index of the table field waiting for this answer (-1: none), as the frame's tag.
    int Tag = -1;

    QLabel *lbCheck = nullptr;    // the caption, " Y = " until set
    QLineEdit *edValue = nullptr; // the answer
    QLineEdit *edCheck = nullptr; // the expected value, hidden

    void SetCaption(const QString &caption);
    // The window writes the expected value here while the answer is not right.
    void SetExpected(const QString &text);
    // The student's answer, as if typed.
    void SetAnswer(const QString &text);
    // The background of the answer (clLime when right).
    QColor ValueColour() const;
    bool IsRight() const { return Check.IsRight(); }

Q_SIGNALS:
    void RightAnswer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Compare();
};
