#pragma once
// The hub window's settings dialog: one page per sub-sensor frame (the page's "Tag" is the
// frame's channel) behind a hidden template page. Showing the dialog makes every frame
// remember its controls, "Отмена" puts them back; what OK means is the hub window's choice.
#include <QDialog>

class QPushButton;
class QTabWidget;
class TfrSettings;

class TfmSettings : public QDialog
{
    Q_OBJECT
public:
    explicit TfmSettings(QWidget *owner);

    QTabWidget *pcMain = nullptr;
    QWidget *tsTpl = nullptr;
    QPushButton *bbOk = nullptr;
    QPushButton *bbCancel = nullptr;

    virtual void Prepare();
    virtual void SaveFrameStates();
    virtual void RestoreFrameStates();

    void AddFrame(TfrSettings *frame); // the new page takes ownership
    TfrSettings *FindFrame(int channel) const;
    bool HasFrames() const;

    void bbCancelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<TfrSettings *> Frames() const;
};
