/*
 * Runs the editing of a sensor's calibration table through the measure host. Exchange sends one
 * command and keeps a reply that arrives through TakeReply while the relay is still running.
 * ReadIntoEditor reads the table into the editor dialog and starts the 250 ms RAW poll.
 * WriteEditedTable stops the poll and writes the edited table. If the sensor breaks the write off,
 * it writes back the table that was read, and it restarts the poll unless the write succeeded. The
 * static helpers fill the editor's gauge, count and current-value labels from single replies.
 */
#include "measure/SensorTableEditing.h"

#include "measure/CalibrateFM.h"
#include "measure/CalibrationTableLink.h"
#include "measure/MeasureHost.h"
#include "measure/MeasureMDIFM.h"
#include "measure/ReplyDispatcher.h"
#include "platform/widgets/MessageBox.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

bool tSensorTableEditing::TakeReply(const QString &reply)
{
    // Only a reply that arrives while Exchange waits is taken; otherwise this returns false and
    // the reply is not kept.
    if (!m_capturing)
        return false;
    m_captured = reply;
    m_capturing = false;
    return true;
}

std::optional<QString> tSensorTableEditing::Exchange(const QString &command, int replySize)
{
    MeasureHost *host = MeasureHost::Get();
    if (!host)
        return std::nullopt;
    m_captured.clear();
    m_capturing = true;
    const bool sent = host->RelayCommand(m_window, command, replySize);
    const bool answered = !m_capturing; // the reply came back through TakeReply
    m_capturing = false;
    // A command that was not sent, no reply during the relay, or an error reply all give no value.
    // The capture flag is already cleared, so a late reply is not taken.
    if (!sent || !answered || ReplyDispatcher::IsErrorReply(m_captured))
        return std::nullopt;
    return m_captured;
}

void tSensorTableEditing::ReadIntoEditor(TfmCalibrate &editor, const QString &openCommand)
{
    tCalibrationTableLink link([this](const QString &c, int size) { return Exchange(c, size); });
    CalibrationTableText table;
    QString error;
    // Progress shows one step ahead on a gauge of total+1 steps. After 3 of 10 points it reads 4
    // of 11, and the count label shows 10.
    const bool read = link.ReadWith(openCommand, tCalibrationTableLink::Order::LengthFirst, table, error,
                                    [&editor](int done, int total) {
                                        editor.SetGauge(1, total + 1, done + 1);
                                        editor.lbeCount->setText(QString::number(total));
                                        editor.Gauge->repaint();
                                    });
    if (!read) {
        ShowError(&m_window,
                  QStringLiteral("Не удалось прочитать калибровочную таблицу датчика.\r\n") + error);
        editor.reject();
        return;
    }
    // The table as read is kept so the sensor can be restored if a later write is broken off.
    m_readTable = table;
    editor.SetTable(table);
    editor.ShowButtons();
    m_poll.start(250);
}

std::optional<CalibrationTableText> tSensorTableEditing::WriteEditedTable(TfmCalibrate &editor)
{
    m_poll.stop();
    const CalibrationTableText table = editor.Table();
    tCalibrationTableLink link([this](const QString &c, int size) { return Exchange(c, size); });
    QString error;
    // Only the table with the letter U may be written empty.
    const bool allowEmpty = editor.Letter() == QLatin1Char('U');
    auto progress = [&editor](int done, int total) {
        editor.SetGauge(1, total + 1, done + 1);
        editor.Gauge->repaint();
    };
    // The whole table is checked before anything is sent, so a table that cannot be
    // written never leaves the sensor with a cleared one.
    if (link.Write(table, allowEmpty, error, progress))
        return table;
    // A non-empty check result means the table was refused before anything was sent, so the sensor
    // keeps its old table and only a warning is shown.
    if (!CheckTableForWrite(table, allowEmpty).isEmpty()) {
        ShowMessage(&m_window, error + QStringLiteral("\r\nТаблица датчика не изменена."), Caption::Warning,
                    QMessageBox::Warning);
    } else {
        // The sensor broke the write off: the table as it was read goes back, so the
        // sensor is not left with half a table.
        QString restoreError;
        // Empty is allowed here because the table that was read may itself have been empty.
        const bool back = link.Write(m_readTable, true, restoreError);
        ShowError(&m_window,
                  QStringLiteral("Калибровочная таблица не записана.\r\n") + error +
                      (back ? QStringLiteral("\r\nПрежняя таблица датчика восстановлена.")
                            : QStringLiteral("\r\nПрежнюю таблицу датчика восстановить не удалось.")));
    }
    m_poll.start(250);
    return std::nullopt;
}

void tSensorTableEditing::PollRaw(TfmCalibrate *editor)
{
    // RAW is sent even without an editor; only the label update needs one. A failed poll clears
    // the current-value label.
    const std::optional<QString> reply = Exchange(QStringLiteral("RAW"), 39);
    if (!editor)
        return;
    if (reply)
        editor->lbeCurrent->setText(reply->trimmed());
    else
        editor->lbeCurrent->clear();
}

QTimer *tSensorTableEditing::NewPollTimer(QObject *window)
{
    auto *timer = new QTimer(window);
    timer->setObjectName(QStringLiteral("tmCalibrate"));
    timer->setInterval(250);
    return timer;
}

bool tSensorTableEditing::AskTableToEdit(QWidget *window, QChar &letter)
{
    const QMessageBox::StandardButton answer =
        ShowMessage(window, QStringLiteral("Изменить пользовательскую таблицу?"), Caption::Warning,
                    QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Yes picks the U table and No the B table. Any other answer returns false and leaves letter
    // unchanged.
    if (answer == QMessageBox::Yes)
        letter = QLatin1Char('U');
    else if (answer == QMessageBox::No)
        letter = QLatin1Char('B');
    else
        return false;
    return true;
}

bool tSensorTableEditing::ShowLength(TfmCalibrate *editor, const QString &reply)
{
    if (!editor)
        return false;
    // A reply without a readable length counts as 0 points, giving a gauge of one step at position
    // 1.
    const int n = tCalibrationTableLink::LengthOf(reply).value_or(0);
    editor->SetGauge(1, n + 1, 1);
    editor->lbeCount->setText(QString::number(n));
    return true;
}

bool tSensorTableEditing::AppendPoint(TfmCalibrate *editor, const QString &reply)
{
    if (!editor)
        return false;
    // A reply that does not parse as a point adds no line, but it still returns true. These
    // helpers return false only when there is no editor.
    if (const std::optional<CalibrationPoint> point = tCalibrationTableLink::PointOf(reply))
        editor->AppendLine(point->Adc + QLatin1Char('=') + point->Value);
    return true;
}

bool tSensorTableEditing::ShowRaw(TfmCalibrate *editor, const QString &reply)
{
    if (!editor)
        return false;
    editor->lbeCurrent->setText(reply.trimmed());
    return true;
}
