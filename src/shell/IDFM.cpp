/*
 * A dialog that polls ports 0 to 3 of one device for their identity. Pressing the checkable button
 * reads the interval from the edit and starts or stops the timer. Each timer tick serves the port
 * in m_timerTag: if that port's box is checked, it sends the request through the device and logs
 * both request and reply in the memo. It then moves to the next port, wrapping after 3.
 */
#include "shell/IDFM.h"

#include "core/Device.h"
#include "platform/widgets/FormTranslator.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// A fixed reply length and a fixed time limit passed to every Request.
constexpr int kReplyLength = 39;
constexpr int kTimeout = 1500;
} // namespace

TfmID::TfmID(QWidget *owner, tDevice *device) : QDialog(owner), m_device(device)
{
    setObjectName(QStringLiteral("fmID"));
    setWindowTitle(QStringLiteral("ID"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    resize(360, 320);

    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    for (int port = 0; port < 4; ++port) {
        Ports[port] = new QCheckBox(QString::number(port), this);
        Ports[port]->setObjectName(QStringLiteral("CheckBox%1").arg(port + 1));
        // Every port starts enabled, so a first start asks all four.
        Ports[port]->setChecked(true);
        row->addWidget(Ports[port]);
    }
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Пуск"));
    SpeedButton1->setCheckable(true); // stays down when pressed, comes up when pressed again
    row->addWidget(SpeedButton1);
    // The default text matches the fallback interval used when the text cannot be read.
    edTO = new QLineEdit(QStringLiteral("1000"), this);
    edTO->setObjectName(QStringLiteral("edTO"));
    edTO->setFixedWidth(60);
    row->addWidget(edTO);
    row->addStretch(1);
    layout->addLayout(row);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(Memo1, 1);
    addLine(QStringLiteral("Memo1"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &TfmID::Timer1Timer);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfmID::SpeedButton1Click);
    TranslateForm(this);
}

void TfmID::addLine(const QString &text)
{
    // The memo keeps its lines itself: a line break inside a text makes further lines.
    m_lines.append(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The whole memo is rebuilt from m_lines on each call, so its cost grows with the log.
    Memo1->setPlainText(m_lines.join(QLatin1Char('\n')));
    Memo1->moveCursor(QTextCursor::End);
}

void TfmID::SpeedButton1Click()
{
    bool ok = false;
    const int interval = edTO->text().trimmed().toInt(&ok);
    // Text that is not a number, or a negative number, falls back to 1000: "abc" gives 1000, while
    // "0" gives 0, which then stops the timer.
    Timer1->setInterval(ok && interval >= 0 ? interval : 1000);
    // A period of 0 means a stopped timer (not one that fires continuously).
    if (SpeedButton1->isChecked() && Timer1->interval() > 0)
        Timer1->start();
    else
        Timer1->stop();
}

void TfmID::Timer1Timer()
{
    // The wrap happens before use, so a tag of 4 becomes port 0.
    if (m_timerTag > 3)
        m_timerTag = 0;
    const int port = m_timerTag;
    if (Ports[port]->isChecked()) {
        const QString request = QStringLiteral("ID %1\r\n").arg(port);
        addLine(QStringLiteral("<- :") + request);
        QString reply;
        // Without a device the reply stays empty, but both lines are still logged.
        if (m_device)
            m_device->Request(request, kReplyLength, reply, kTimeout);
        addLine(QStringLiteral("-> :") + reply);
    }
    // The tag advances on every tick, including those of cleared ports, so a cleared port still
    // uses up its turn.
    ++m_timerTag;
}
