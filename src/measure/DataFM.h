#pragma once
// The big readout of a decimal-stream window: its status text in large bold letters, one
// value per line, in a small tool window that stays on top, so it can be read from across
// the room. The measurement window owns it and fills it.
#include <QWidget>

class QLabel;

class TfmData : public QWidget
{
    Q_OBJECT
public:
    explicit TfmData(QWidget *owner);

    QLabel *lbData = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_placed = false;
};
