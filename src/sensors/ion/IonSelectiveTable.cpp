// Rewriting a table the ion-selective sensor keeps: open, read whole into the editor, poll
// the live reading, check and write the edited table, close on every way out.
#include "core/Functions.h"
#include "measure/SensorTableEditing.h"
#include "sensors/common/ModalDialog.h"
#include "sensors/ion/IonSelectiveWindow.h"

#include <QScopeGuard>
#include <QTimer>

bool TfmIonSelective::EditSensorTable(const QString &openCommand, QChar letter)
{
    m_written = false;
    Editor = new TfmCalibrate(this, letter);
    // On every way out: the live reading stops, the sensor's table is closed and the
    // editor freed.
    auto finish = qScopeGuard([this] {
        tmCalibrate->stop();
        delete Editor;
        Editor = nullptr;
        m_table->Exchange(QStringLiteral("CLOSE"), 0);
    });
    QTimer::singleShot(100, Editor, [this, openCommand] {
        Guarded([this, &openCommand] {
            if (Editor)
                m_table->ReadIntoEditor(*Editor, openCommand);
        });
    });
    RunModal(Editor);
    return m_written;
}

bool TfmIonSelective::WriteEditedTable(TfmCalibrate &editor)
{
    const std::optional<CalibrationTableText> table = m_table->WriteEditedTable(editor);
    if (!table)
        return false;
    m_written = true;
    TableRangeWritten(StrToFloatLocal(FixDecimalSeparator(table->Min.trimmed())),
                      StrToFloatLocal(FixDecimalSeparator(table->Max.trimmed())));
    return true;
}
