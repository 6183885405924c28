#pragma once
// The progress window that the user may cancel: closing it asks for confirmation, and a
// confirmed cancel hides it and sets its Tag to 1, which the owner notices at its next poll.
#include "shell/ProgressFM.h"

class TfmCancellableProgress : public TfmProgress
{
    Q_OBJECT
public:
    explicit TfmCancellableProgress(QWidget *owner);

protected:
    void closeEvent(QCloseEvent *event) override;
    // The close query: true when the window may close.
    bool FormCloseQuery();
};
