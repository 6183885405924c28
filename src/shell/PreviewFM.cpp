/*
 * A modal camera preview dialog. The constructor lists the capture devices, picks one (directly if
 * there is one, through the chooser or the test hook if there are several) and builds a
 * picture-only capture graph drawn into a fixed 640x480 panel. It throws if no device is picked or
 * the graph fails. GetFrame later asks the same capture manager for its current picture.
 */
#include "shell/PreviewFM.h"

#include "shell/ShellIcons.h"
#include "shell/VideoSelectFM.h"
#include "video/UdxCaptureManager.h"

#include <QComboBox>
#include <QFrame>
#include <QVBoxLayout>

namespace
{
const QString kNone = QStringLiteral("Отсутствует");
const QString kRefused = QStringLiteral("Пользователь отказался от вставки фото.");
// A process-wide hook. When it is set, chooseSource returns its answer without showing a dialog.
int (*choiceHook)(const QStringList &) = nullptr;

// The index the user chose in the source list, -1 when the chooser was cancelled.
int chooseSource(QWidget *owner, const QStringList &sources)
{
    if (choiceHook)
        return choiceHook(sources);
    TfmVideoSelect select(owner);
    select.cbSource->addItems(sources);
    select.cbSource->setCurrentIndex(0);
    // An accepted chooser returns the combo index, which can be 0 for the "none" entry.
    return select.exec() == QDialog::Accepted ? select.cbSource->currentIndex() : -1;
}
} // namespace

void TfmPreview::SetChoiceHook(int (*hook)(const QStringList &))
{
    choiceHook = hook;
}

TfmPreview::TfmPreview(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmPreview"));
    setWindowTitle(QStringLiteral("Предпросмотр"));
    setWindowIcon(ApplicationIcon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    pnPreview = new QFrame(this);
    pnPreview->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnPreview->setFixedSize(640, 480);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnPreview);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_capture = std::make_unique<TdxCaptureManager>(pnPreview, pnPreview->rect(), true);
    // The list starts with the "none" entry, so index 0 is never a device, and a size of 1 means
    // no device was found.
    QStringList sources{kNone};
    m_capture->EnumVideoCaptureDevices(sources);
    if (sources.size() == 1)
        throw EPreviewRefused(kRefused);
    QString device = sources[1];
    // With exactly one device, it is used without asking.
    if (sources.size() > 2) {
        const int chosen = chooseSource(owner, sources);
        // An answer of 0 ("none"), -1 (cancel) or one out of range refuses the preview.
        if (chosen <= 0 || chosen >= sources.size())
            throw EPreviewRefused(kRefused);
        device = sources[chosen];
    }
    // No compressor and no sound: the preview only streams pictures.
    m_capture->SetVideoCaptureDeviceName(device);
    m_capture->SetVideoCompressDeviceName(kNone);
    m_capture->SetAudioCaptureDeviceName(kNone);
    m_capture->SetAudioCompressDeviceName(kNone);
    // A failing graph throws a plain Exception carrying the manager's text. The already built
    // m_capture member is destroyed during unwinding.
    if (!m_capture->ConstructGraph(true, true))
        throw Exception(m_capture->ErrorText());
    m_capture->ShowPreviewWindow();
}

TfmPreview::~TfmPreview() = default;

void TfmPreview::GetFrame(QImage &frame) const
{
    // A failed grab leaves a null image, which callers test with isNull.
    if (!m_capture->GetFrame(frame))
        frame = QImage();
}
