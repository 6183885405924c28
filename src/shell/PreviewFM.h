#pragma once
// The live camera preview the report editor shows when no camera window is open: the user
// picks a source (when there are several), sees its picture and closes the window to take
// the current frame. Building it fails with EPreviewRefused when there is no source or
// the user chose none.
#include "core/Exceptions.h"

#include <QDialog>
#include <memory>

class QFrame;
class TdxCaptureManager;

class EPreviewRefused : public Exception
{
public:
    using Exception::Exception;
};

class TfmPreview : public QDialog
{
    Q_OBJECT
public:
    // Throws EPreviewRefused, or Exception when the capture cannot start.
    explicit TfmPreview(QWidget *owner);
    ~TfmPreview() override;

    QFrame *pnPreview = nullptr;
    // The current frame of the capture; an empty picture when none came yet.
    void GetFrame(QImage &frame) const;

    // Answers the source chooser instead of showing it; tests set it. -1 means Cancel.
    static void SetChoiceHook(int (*hook)(const QStringList &sources));

private:
    std::unique_ptr<TdxCaptureManager> m_capture;
};
