#pragma once
// Keeps every user input from the program while it lives: mouse, wheel, keys and shortcuts,
// touch, pen, drag and drop, context menus and the window system's close requests are
// dropped before any widget sees them. Painting, timers and posted messages go on, so the
// program stays drawn and its timers still run while the user cannot act.
#include <QObject>

class UserInputBlock : public QObject
{
    Q_OBJECT
public:
    explicit UserInputBlock(QObject *parent = nullptr);
    ~UserInputBlock() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
