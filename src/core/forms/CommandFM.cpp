/*
 * Builds the command console and runs its exchanges with one device. Each click reads a request
 * text, an expected reply length and a timeout from one row of edits, passes them to the device's
 * Request, and appends the request and the reply to the log. The "C" row first wraps its text as
 * "C", the text's byte count in CP1251, and the text, then uses the same send path. addLine keeps
 * every line in m_lines and rewrites the whole memo from them, so the log only grows while the
 * dialog lives.
 */
#include "core/forms/CommandFM.h"

#include "core/Device.h"
#include "platform/TextCodec.h"
#include "platform/widgets/FormTranslator.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace
{

// Used when an edit does not hold a whole number; they match the "39" and "1000" the edits start
// with.
constexpr int kDefaultLength = 39;
constexpr int kDefaultTimeout = 1000;

// Trims blanks and parses base 10: " 12 " gives 12, while "12a" or an empty text gives
// defaultValue. Negative numbers pass through unchanged.
int intOr(const QLineEdit *edit, int defaultValue)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok, 10);
    return ok ? value : defaultValue;
}

// A width of 0 leaves the edit's width to the grid layout.
QLineEdit *edit(QWidget *parent, const char *name, const char *text, int width = 0)
{
    auto *e = new QLineEdit(QString::fromUtf8(text), parent);
    e->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        e->setFixedWidth(width);
    return e;
}

} // namespace

TfmCommand::TfmCommand(QWidget *owner, tDevice *device) : QDialog(owner), m_device(device)
{
    setObjectName(QStringLiteral("fmCommand"));
    setWindowTitle(QStringLiteral("Отправка команды"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(453, 409);
    move(0, 0);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);

    auto *strLabel = new QLabel(QStringLiteral("Строка: "), this);
    strLabel->setObjectName(QStringLiteral("lbeStrLabel"));
    lbeStr = edit(this, "lbeStr", "I");
    strLabel->setBuddy(lbeStr);
    edStrLen = edit(this, "edStrLen", "39", 40);
    edStrTO = edit(this, "edStrTO", "1000", 48);
    btnSendStr = new QPushButton(QStringLiteral(">>"), this);
    btnSendStr->setObjectName(QStringLiteral("btnSendStr"));
    btnSendStr->setFixedWidth(32);

    auto *cmdLabel = new QLabel(QStringLiteral("\"C\" команда: "), this);
    cmdLabel->setObjectName(QStringLiteral("lbeCmdLabel"));
    lbeCmd = edit(this, "lbeCmd", "READY=?");
    cmdLabel->setBuddy(lbeCmd);
    edCmdLen = edit(this, "edCmdLen", "39", 40);
    edCmdTO = edit(this, "edCmdTO", "1000", 48);
    btnSendCmd = new QPushButton(QStringLiteral(">>"), this);
    btnSendCmd->setObjectName(QStringLiteral("btnSendCmd"));
    btnSendCmd->setFixedWidth(32);

    mmLog = new QPlainTextEdit(this);
    mmLog->setObjectName(QStringLiteral("mmLog"));
    mmLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPixelSize(12);
    mmLog->setFont(fixed);

    // Row 0 is the plain request, row 1 the "C" command, and row 2 the log across all five
    // columns; the stretch on row 2 and column 1 gives any extra space to the log and the two text
    // edits.
    grid->addWidget(strLabel, 0, 0);
    grid->addWidget(lbeStr, 0, 1);
    grid->addWidget(edStrLen, 0, 2);
    grid->addWidget(edStrTO, 0, 3);
    grid->addWidget(btnSendStr, 0, 4);
    grid->addWidget(cmdLabel, 1, 0);
    grid->addWidget(lbeCmd, 1, 1);
    grid->addWidget(edCmdLen, 1, 2);
    grid->addWidget(edCmdTO, 1, 3);
    grid->addWidget(btnSendCmd, 1, 4);
    grid->addWidget(mmLog, 2, 0, 1, 5);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);

    connect(btnSendStr, &QPushButton::clicked, this, &TfmCommand::btnSendStrClick);
    connect(btnSendCmd, &QPushButton::clicked, this, &TfmCommand::btnSendCmdClick);

    // Runs after every child widget and its object name exist.
    TranslateForm(this);
}

// Each byte goes through uint8_t first, so bytes above 0x7F print as two digits and not as a
// sign-extended number: {0x4F, 0xAB} gives " 4F AB". An empty array gives an empty string.
QString TfmCommand::HexLine(const QByteArray &bytes)
{
    QString line;
    line.reserve(bytes.size() * 3);
    for (const char byte : bytes)
        line += QStringLiteral(" %1").arg(uint(uint8_t(byte)), 2, 16, QLatin1Char('0')).toUpper();
    return line;
}

// Without a device the reply stays empty and the log shows "-> LEN:0". The timeout and length fall
// back to the defaults when their text is not a number.
void TfmCommand::send(const QString &request, const QLineEdit *lengthEdit, const QLineEdit *timeoutEdit)
{
    addLine(QString());
    addLine(QStringLiteral("<- :") + request);
    const int timeout = intOr(timeoutEdit, kDefaultTimeout);
    const int length = intOr(lengthEdit, kDefaultLength);
    QString reply;
    // A negative entry would be a huge count to the device: read nothing instead.
    if (m_device)
        m_device->Request(request, uint32_t(std::max(length, 0)), reply, uint32_t(std::max(timeout, 0)));
    // The length and hex lines describe the reply's CP1251 bytes and not its UTF-16 characters:
    // "OK\r\n" gives LEN:4 and HEX " 4F 4B 0D 0A".
    const QByteArray bytes = ToCp1251(reply);
    addLine(QStringLiteral("-> LEN:") + QString::number(bytes.size()));
    addLine(QStringLiteral("-> BIN:") + reply);
    // The hex line ends in a line break of its own, which leaves an empty line.
    addLine(QStringLiteral("-> HEX:") + HexLine(bytes));
    addLine(QString());
}

// Each call sets the whole text again, so the cost grows with the log. Moving the cursor to the
// end scrolls the newest line into view.
void TfmCommand::addLine(const QString &line)
{
    // The memo keeps its lines itself: an editor drops a leading empty line otherwise.
    m_lines.append(line);
    mmLog->setPlainText(m_lines.join(QLatin1Char('\n')));
    mmLog->moveCursor(QTextCursor::End);
}

void TfmCommand::btnSendStrClick()
{
    send(lbeStr->text(), edStrLen, edStrTO);
}

void TfmCommand::btnSendCmdClick()
{
    // The count is in CP1251 bytes, so each Cyrillic letter counts as one: "READY=?" is sent as "C
    // 7 READY=?".
    const QString command = lbeCmd->text();
    send(QStringLiteral("C ") + QString::number(ToCp1251(command).size()) + QLatin1Char(' ') + command,
         edCmdLen, edCmdTO);
}
