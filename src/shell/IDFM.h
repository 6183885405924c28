#pragma once
// The ID console: asks the ports 0 to 3 of one device for their identity, one port per
// tick of its timer, passing over the ports whose box is cleared.
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class QToolButton;
class tDevice;

class TfmID : public QDialog
{
    Q_OBJECT
public:
    // The device is not owned.
    TfmID(QWidget *owner, tDevice *device);

    QCheckBox *Ports[4] = {};
    QToolButton *SpeedButton1 = nullptr;
    QLineEdit *edTO = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QTimer *Timer1 = nullptr;
    int TimerTag() const { return m_timerTag; }

    void SpeedButton1Click();
    void Timer1Timer();

private:
    void addLine(const QString &text);

    tDevice *m_device;
    int m_timerTag = 0; // the port to ask next
    QStringList m_lines;
};
