#pragma once
// The processing window as the camera window's target: its columns and mode, the storing
// of result lists, the next record, clearing, and a bulk store that recalculates once.
#include "measure/ProcessWindowTable.h"
#include "video/CameraProcessing.h"

#include <QPointer>

class TfmProcess;

class tProcessCameraTarget : public tCameraProcessTarget
{
public:
    explicit tProcessCameraTarget(TfmProcess *window = nullptr);
    ~tProcessCameraTarget() override;
    void SetWindow(TfmProcess *window);
    TfmProcess *Window() const;

    QStringList FieldNames() const override;
    QString DisplayLabel(const QString &field) const override;
    int Mode() const override;
    bool IsFieldEmpty(const QString &field) const override;
    void StoreCameraValues(const QVector<tCameraRow> &rows, const QString &prefix, bool append,
                           const QStringList &columns) override;
    void NextRecord() override;
    void ClearTable() override;
    void BeginBulkStore() override;
    void EndBulkStore() override;

private:
    tProcessWindowTable m_table;
    int m_bulk = 0;
    std::function<void(class RecordTable &)> m_afterPost, m_afterDelete;
};
