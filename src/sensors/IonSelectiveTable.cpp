// Rewriting a table the ion-selective sensor keeps: open, read whole into the editor, poll
// the live reading, check and write the edited table, close on every way out.
#include "core/Functions.h"
#include "measure/CalibrationTableLink.h"
#include "platform/widgets/MessageBox.h"
#include "sensors/IonSelectiveWindow.h"
#include "sensors/ModalDialog.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTimer>

bool TfmIonSelective::EditSensorTable(const QString &openCommand, QChar letter)
{
    m_openCommand = openCommand;
    m_written = false;
    Editor = new TfmCalibrate(this, letter);
    // On every way out: the live reading stops, the sensor's table is closed and the
    // editor freed.
    auto finish = qScopeGuard([this] {
        tmCalibrate->stop();
        delete Editor;
        Editor = nullptr;
        Exchange(QStringLiteral("CLOSE"), 0);
    });
    QTimer::singleShot(100, Editor, [this] { Guarded([this] { readIntoEditor(); }); });
    RunModal(Editor);
    return m_written;
}

void TfmIonSelective::readIntoEditor()
{
    if (!Editor)
        return;
    tCalibrationTableLink link([this](const QString &c, int size) { return Exchange(c, size); });
    CalibrationTableText table;
    QString error;
    TfmCalibrate *editor = Editor;
    const bool read = link.ReadWith(m_openCommand, tCalibrationTableLink::Order::LengthFirst, table, error,
                                    [editor](int done, int total) {
                                        editor->SetGauge(1, total + 1, done + 1);
                                        editor->lbeCount->setText(QString::number(total));
                                        editor->Gauge->repaint();
                                    });
    if (!read) {
        // Nothing can be edited or written from a table that did not come whole.
        ShowError(this, QStringLiteral("Не удалось прочитать калибровочную таблицу датчика.\r\n") + error);
        editor->reject();
        return;
    }
    m_readTable = table;
    editor->SetTable(table);
    editor->ShowButtons();
    tmCalibrate->start(250);
}

bool TfmIonSelective::WriteEditedTable(TfmCalibrate &editor)
{
    tmCalibrate->stop();
    const CalibrationTableText table = editor.Table();
    tCalibrationTableLink link([this](const QString &c, int size) { return Exchange(c, size); });
    QString error;
    const bool allowEmpty = editor.Letter() == QLatin1Char('U');
    auto progress = [&editor](int done, int total) {
        editor.SetGauge(1, total + 1, done + 1);
        editor.Gauge->repaint();
    };
    // The whole table is checked before anything is sent, so a table that cannot be
    // written never leaves the sensor with a cleared one.
    if (!link.Write(table, allowEmpty, error, progress)) {
        if (!CheckTableForWrite(table, allowEmpty).isEmpty()) {
            ShowMessage(this, error + QStringLiteral("\r\nТаблица датчика не изменена."), Caption::Warning,
                        QMessageBox::Warning);
        } else {
            // The sensor broke the write off: the table as it was read goes back.
            QString restoreError;
            const bool back = link.Write(m_readTable, true, restoreError);
            ShowError(this,
                      QStringLiteral("Калибровочная таблица не записана.\r\n") + error +
                          (back ? QStringLiteral("\r\nПрежняя таблица датчика восстановлена.")
                                : QStringLiteral("\r\nПрежнюю таблицу датчика восстановить не удалось.")));
        }
        tmCalibrate->start(250);
        return false;
    }
    m_written = true;
    TableRangeWritten(StrToFloatLocal(FixDecimalSeparator(table.Min.trimmed())),
                      StrToFloatLocal(FixDecimalSeparator(table.Max.trimmed())));
    return true;
}
