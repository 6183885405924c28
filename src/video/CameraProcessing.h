#pragma once
// What the camera window needs of the processing window of the current work to store its
// result lists in the processing table. The processing window implements it; the main
// window hands the camera a function that shows that window (its data-processing action)
// and returns it.
#include "measure/ProcessTable.h"
#include "processing/ProcessCamera.h" // tCameraRow

#include <QStringList>
#include <QVector>

class tCameraProcessTarget : public ProcessTableView
{
public:
    // Whether the field of the current record holds no value.
    virtual bool IsFieldEmpty(const QString &field) const = 0;
    // For each row: with `append` a new record first; in the edit mode rows neither selected
    // nor focused are passed over; column k takes the row's cell k, as a number, into the
    // fields prefix + name and prefix + name + "_" + the row's index.
    virtual void StoreCameraValues(const QVector<tCameraRow> &rows, const QString &prefix, bool append,
                                   const QStringList &columns) = 0;
    virtual void NextRecord() = 0;
    // The clear-table action: an empty table of the work's columns.
    virtual void ClearTable() = 0;
    // Around many single-field posts: display updates and recalculation wait until the end,
    // which recalculates the table once.
    virtual void BeginBulkStore() = 0;
    virtual void EndBulkStore() = 0;
};
