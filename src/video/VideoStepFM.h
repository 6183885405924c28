#pragma once
// The step-length dialog ("Длительность шага"): a number of frames, entered as frames or
// as seconds; the dialog always gives frames (udFrames' value). At most one minute and
// at most the video.
#include <QDialog>

class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;

class TfmVideoStep : public QDialog
{
    Q_OBJECT
public:
    // `fps` is the rounded frame rate, at least 1.
    TfmVideoStep(QWidget *owner, int length, int fps);

    QRadioButton *rbTime;
    QDoubleSpinBox *edTime; // seconds
    QRadioButton *rbFrames;
    QSpinBox *udFrames; // frames, with its edit

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateEditable();
    void framesChanged(int frames);
    void timeChanged(double seconds);

    int m_fps;
    int m_length;
};
