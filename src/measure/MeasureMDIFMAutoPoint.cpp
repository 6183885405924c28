// The automatic transfer of new points into the processing table.
#include "measure/MeasureHost.h"
#include "measure/MeasureMDIFM.h"
#include "processing/ProcessFM.h"
#include "processing/RecordTable.h"

#include <QPointer>

namespace
{

// Keeps the user's place in the processing table while a point is written near its end.
class TableSetAside
{
public:
    explicit TableSetAside(RecordTable *table) : m_table(table)
    {
        if (!table || !table->Active()) {
            m_table = nullptr;
            return;
        }
        table->DisableControls();
        m_place = table->GetBookmark();
        try {
            table->Last();
        } catch (...) {
            Restore();
            throw;
        }
    }
    ~TableSetAside()
    {
        // Only reached here when the transfer failed; its own error is the one reported.
        try {
            Restore();
        } catch (...) {
        }
    }
    // Back to the remembered row (when it still exists), then the views redraw.
    void Restore()
    {
        if (!m_table)
            return;
        QPointer<RecordTable> table = m_table;
        m_table = nullptr;
        const auto wake = [&table] {
            if (table)
                table->EnableControls();
        };
        try {
            if (table->Active() && m_place != 0 && table->BookmarkValid(m_place))
                table->GotoBookmark(m_place);
        } catch (...) {
            wake();
            throw;
        }
        wake();
    }

private:
    QPointer<RecordTable> m_table;
    RecordTable::Bookmark m_place = 0;
};

} // namespace

void TfmMeasureMDI::SendAutoPoint(LineMarker *lineMarker, LineMarker *staticMarker, XYLine *line)
{
    MeasureHost *host = MeasureHost::Get();
    TfmProcess *process = host ? host->ProcessWindow() : nullptr;
    TableSetAside aside(process ? process->jvmdTable : nullptr);
    SendPointToTable(this, lineMarker, staticMarker, line, false);
    aside.Restore();
}
