#pragma once
// The command console: sends a raw request, or a command in the older form ("C", its
// length, the command), to one device and lists the reply as its length, its bytes and
// their hexadecimal values.
#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class tDevice;

class TfmCommand : public QDialog
{
    Q_OBJECT
public:
    // The device is not owned.
    TfmCommand(QWidget *owner, tDevice *device);

    QLineEdit *lbeStr = nullptr;
    QLineEdit *edStrLen = nullptr;
    QLineEdit *edStrTO = nullptr;
    QPushButton *btnSendStr = nullptr;
    QLineEdit *lbeCmd = nullptr;
    QLineEdit *edCmdLen = nullptr;
    QLineEdit *edCmdTO = nullptr;
    QPushButton *btnSendCmd = nullptr;
    QPlainTextEdit *mmLog = nullptr;

    void btnSendStrClick();
    void btnSendCmdClick();

    // "-> HEX:" text of a reply: a blank and two upper-case hexadecimal digits per byte.
    static QString HexLine(const QByteArray &bytes);

private:
    void send(const QString &request, const QLineEdit *lengthEdit, const QLineEdit *timeoutEdit);
    void addLine(const QString &line);

    tDevice *m_device;
    QStringList m_lines;
};
