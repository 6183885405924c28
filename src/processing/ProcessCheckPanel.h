#pragma once
// The panel of check frames under the processing table: one frame per check value of the
// template's [Table] list, left to right, each linked to its formula column when the
// template says so. The window feeds the expected values after each recalculation and asks
// the frames whether a column may be written and whether statistics may be added.
#include "catalogue/NameValueList.h"
#include "processing/StatAdd.h"

#include <QList>
#include <QWidget>

class TfrProcessCheck;
class tProcessCheck;

class ProcessCheckPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ProcessCheckPanel(QWidget *parent = nullptr);

    // Frames from CheckValuesCount, CheckValues<i>_Caption, _Precision, _Func, _Required,
    // _Once and _LinkedColumn (linked when 0 < L < fieldCount). The panel shows exactly when
    // there is a frame. Frames of an earlier set-up go.
    void Setup(const tNameValueList &table, int fieldCount);

    int Tag() const { return int(m_frames.size()); } // CheckValuesCount
    QList<TfrProcessCheck *> Frames() const { return m_frames; }
    TfrProcessCheck *Frame(int index) const { return m_frames.value(index); }
    // Whether the panel counts (it shows when it has frames and its page is shown).
    bool Shown() const { return !m_frames.isEmpty(); }

    // The logic of every frame, for UpdateCheckValues and ColumnWaitsForCheck.
    QList<tProcessCheck *> Checks() const;
    // The expected values over `variables` ("." lists) for every frame not yet right.
    void UpdateCheckValues(const QString &variables);
    // True while a frame linked to `field` waits for its answer.
    bool ColumnWaits(int field) const;
    // What the frames tell an addition to the statistics.
    QList<StatCheckFrame> StatFrames() const;

Q_SIGNALS:
    // A frame's answer turned right: the window recalculates (vleSourceStringsChange).
    void RightAnswer();

private:
    QList<TfrProcessCheck *> m_frames;
};
