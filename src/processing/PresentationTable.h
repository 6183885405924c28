#pragma once
// The processing table as a presentation window completes it, and the presentation window
// as the processing window asks it to complete the table again. The processing window
// offers the first; the two-temperature window implements the second.
class RecordTable;

class PresentationTable
{
public:
    virtual ~PresentationTable() = default;
    // One of the table modes (ProcessDataSet.h).
    virtual int TableMode() const = 0;
    virtual void SetTableMode(int mode) = 0;
    virtual RecordTable &Table() = 0;
};

class TableCompleter
{
public:
    virtual ~TableCompleter() = default;
    // Brings the derived columns of the table up to date after its records changed.
    virtual void FillProcessTable(PresentationTable *process) = 0;
};
