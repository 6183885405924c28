#pragma once
// The progress window of a sensor's set-up: a text over a bar (0 .. 100) on top of the other
// windows, centred on its owner, with a cancel button where the set-up can be broken off.
// The set-up waits between its steps through SetupWait, which keeps processing messages, so
// the program stays alive; tests put a wait of their own in place.
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

class tSetupProgress : public QWidget
{
    Q_OBJECT
public:
    tSetupProgress(QWidget *owner, const QString &text, bool cancellable);

    QLabel *lbText = nullptr;
    QProgressBar *pb = nullptr;
    QPushButton *btnCancel = nullptr; // hidden when the set-up cannot be cancelled

    void Step();
    bool Cancelled() const { return m_cancelled; }
    void Cancel() { m_cancelled = true; }

private:
    bool m_cancelled = false;
};

// Waits ms milliseconds while messages are processed; a set function replaces it (empty:
// back to the real wait).
using SetupWaitFunction = std::function<void(int ms)>;
void SetSetupWait(SetupWaitFunction wait);
void SetupWait(int ms);
