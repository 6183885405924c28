#pragma once
// The progress window of long operations that the user-interface thread runs while it keeps
// processing messages: a text over a bar, on top of the other windows, without a border.
// The owner sets the text and the bar, shows the window (not modally), polls and frees it.
#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;

class TfmProgress : public QWidget
{
    Q_OBJECT
public:
    explicit TfmProgress(QWidget *owner);

    QLabel *lbText = nullptr;
    QProgressBar *pb = nullptr;

    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

protected:
    void showEvent(QShowEvent *event) override;

    QFrame *m_panel = nullptr;

private:
    int m_tag = 0;
};
