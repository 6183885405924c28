/*
 * Handles the file page of the camera window: it opens a recorded video or a still picture, plays
 * and steps it through the FramePlayer, and keeps the status bar, progress bar and time markers in
 * step with the player's frame position. Positions are frame numbers, because Format is set to
 * Frames on open. The handlers set Notify before their player commands, and when the player is
 * stopped or paused notified() grabs the frame, refreshes the status and posts LineMarker0 to the
 * other windows. The step handlers clamp to 0..Length and move LineMarker0 themselves, while
 * SyncLineMarker and SyncStaticMarker take times from outside. closeFile resets the tools, lists,
 * picture and marks, and asks whether the axes and ruler stay.
 */
#include "video/CameraFM.h"

#include "core/Exceptions.h"
#include "core/LogFile.h"
#include "measure/MarkerNotice.h"
#include "platform/plot/LineMarker.h"
#include "platform/widgets/MessageBox.h"
#include "video/MarkPicture.h"
#include "video/UdxCaptureManager.h"
#include "video/VideoFileDialog.h"
#include "video/VideoFileInfoFM.h"
#include "video/VideoStepFM.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>

using Mode = FramePlayer::Mode;

QString CompactPath(const QString &path, int length)
{
    const QString native = QDir::toNativeSeparators(path);
    if (native.size() <= length)
        return native;
    const QChar slash = QDir::separator();
    const QString name = QFileInfo(path).fileName();
    // A leading separator is skipped, so such a path keeps its first folder; with no separator at
    // all, rootEnd is -1.
    const int rootEnd = native.indexOf(slash, native.startsWith(slash) ? 1 : 0);
    // E.g. '/data/exp/series/long/take.avi' with length 25 (30 characters) where the separator is
    // '/': rootEnd is 5, which gives '/data/.../take.avi', 18 characters.
    const QString shortened =
        native.left(std::max(rootEnd, 0)) + slash + QStringLiteral("...") + slash + name;
    // rootEnd > 0 rejects a path with no folder part, which falls through to the bare form.
    if (rootEnd > 0 && shortened.size() <= length)
        return shortened;
    const QString bare = QStringLiteral("...") + slash + name;
    if (bare.size() <= length)
        return bare;
    // Last resort: the file name cut to length - 3 characters plus '...', e.g. a 30-character name
    // with length 25 keeps 22 characters.
    return name.left(std::max(length - 3, 0)) + QStringLiteral("...");
}

bool TfmCamera::isOpen() const
{
    return m_player && m_player->IsOpen();
}

Mode TfmCamera::mode() const
{
    return m_player ? m_player->GetMode() : Mode::NotReady;
}

bool TfmCamera::pictureShown() const
{
    // A picture counts as shown whether it came from a video frame or from OpenPicture.
    return !Image1->Picture().isNull();
}

int TfmCamera::Step() const
{
    // The step size in frames, set by OpenVideoFile from DefaultStep and by stepSize.
    return m_player->Frames;
}

void TfmCamera::wireFile()
{
    connect(acFileOpen, &QAction::triggered, this, &TfmCamera::openFile);
    connect(acFileClose, &QAction::triggered, this, &TfmCamera::closeFile);
    connect(acVideoPlay, &QAction::triggered, this, [this] {
        const qint64 position = m_player->Position();
        m_player->Notify = true;
        // At the end position, play starts again from frame 0; it always runs to Length - 1.
        m_player->Play(position == m_player->Length() ? 0 : position, m_player->Length() - 1);
        UpdateActions();
    });
    connect(acVideoPause, &QAction::triggered, this, [this] {
        m_player->Notify = true;
        if (mode() == Mode::Paused) {
            m_player->Resume();
        } else {
            m_player->Pause();
            // Pausing grabs the frame, so the picture shows where playback stopped.
            GrabFileFrame();
        }
        UpdateActions();
    });
    connect(acVideoStop, &QAction::triggered, this, [this] {
        m_player->Notify = true;
        m_player->Stop();
        UpdateActions();
    });
    connect(acVideoStep, &QAction::triggered, this, &TfmCamera::stepForward);
    connect(acVideoBack, &QAction::triggered, this, &TfmCamera::stepBack);
    connect(acVideoPlayStep, &QAction::triggered, this, [this] {
        const qint64 position = m_player->Position();
        m_player->Notify = true;
        // Plays at most Step frames forward and never past Length; e.g. position 95, step 10 and
        // Length 100 stop at 100.
        m_player->Play(position, std::min<qint64>(position + Step(), m_player->Length()));
        UpdateActions();
    });
    connect(acVideoPlayStepBack, &QAction::triggered, this, [this] {
        // Backward play is done by playBackTick one frame per tick, down to Step frames back but
        // not below 0.
        m_playBackTarget = int(std::max<qint64>(m_player->Position() - Step(), 0));
        // One tick per frame at the file's rate, e.g. 25 fps gives 40 ms.
        tmPlayBack.setInterval(1000 / FramesPerSecond(m_player->Info()));
        tmPlayBack.start();
        UpdateActions();
    });
    connect(&tmPlayBack, &QTimer::timeout, this, &TfmCamera::playBackTick);
    connect(acVideoStepSize, &QAction::triggered, this, &TfmCamera::stepSize);
    connect(acProcessInfo, &QAction::triggered, this, [this] {
        TfmVideoFileInfo dialog(this, m_player->Info(), m_fileName);
        dialog.exec();
    });
    connect(&tm, &QTimer::timeout, this, [this] {
        statusRefresh();
        UpdateActions();
    });
    connect(Image1, &MarkPicture::Rescaled, this, [this](const QRect &from, const QRect &to) {
        // Marks are mapped from the old picture rectangle to the new one, so they stay on the same
        // picture points when Image1 is rescaled.
        m_editor.MapRect(from, to);
        repaintBox();
    });
}

void TfmCamera::OpenVideoFile(const QString &path)
{
    // Shows the file page and closes any open file before loading.
    pcMain->setCurrentWidget(tsFile);
    m_player->Close();
    m_fileName = path;
    m_player->FileName = path;
    // Wait is held true while the file is opened and positioned, then cleared below.
    m_player->Wait = true;
    // From here on, Position and Length are frame numbers, as the status and step code expect.
    m_player->Format = FramePlayer::TimeFormat::Frames;
    m_player->Notify = true;
    m_player->Open();
    GrabFileFrame();
    const tVideoFileInfo &info = m_player->Info();
    const int fps = FramesPerSecond(info);
    LogToProgramLog(QStringLiteral("Len: %1 FPS: %2 Tracks: %3")
                        .arg(m_player->Length())
                        .arg(fps)
                        .arg(m_player->Tracks()));
    // Position 0 is set only when the file has at least fps frames, e.g. 30 frames at 25 fps but
    // not 20.
    if (m_player->Length() >= fps)
        m_player->SetPosition(0);
    m_player->Frames = DefaultStep(info);
    m_player->Wait = false;
    // The navigation bar spans 0..Length in frames; statusRefresh moves it.
    pbNavigate->setRange(0, int(m_player->Length()));
    pbNavigate->setValue(0);
    pcMain->setTabText(pcMain->indexOf(tsFile), CompactPath(path, 25));
    // The status refreshes every 500 ms while the file is open; closeFile stops it.
    tm.start(500);
    // Default axes are added only when no marks remain, so axes kept by closeFile are not
    // replaced.
    if (m_editor.Marks().empty())
        addDefaultAxes();
    UpdateActions();
}

void TfmCamera::OpenPicture(const QString &path)
{
    QImage picture;
    // A failed load throws, which openFile uses to fall back to opening the path as a video.
    if (!picture.load(path))
        throw EFOpenError(
            QStringLiteral("Невозможно прочитать изображение \"%1\".").arg(QDir::toNativeSeparators(path)));
    Image1->SetPicture(picture.convertToFormat(QImage::Format_RGB888));
    pcMain->setTabText(pcMain->indexOf(tsFile), CompactPath(path, 25));
    if (m_editor.Marks().empty())
        addDefaultAxes();
    repaintBox();
    UpdateActions();
}

void TfmCamera::addDefaultAxes()
{
    auto axes = std::make_unique<tAxis>(0, 0);
    // Moves the axes from the origin by half their lengths, to near the picture's bottom-left
    // corner; e.g. axis lengths 100 and 80 on a picture 480 pixels high give dx 50 and dy 440.
    const int dx = int(axes->AxisX.Length() / 2);
    const int dy = Image1->PictureRect().height() - int(axes->AxisY.Length() / 2);
    axes->MoveBy(dx, dy);
    m_editor.SetAxes(std::move(axes));
}

void TfmCamera::GrabFileFrame()
{
    Image1->SetPicture(m_player->CurrentFrame());
}

void TfmCamera::notified(FramePlayer::NotifyValue value)
{
    // The frame is grabbed, redrawn and posted only when the player is stopped or paused.
    if (mode() == Mode::Stopped || mode() == Mode::Paused) {
        try {
            GrabFileFrame();
        } catch (const Exception &e) {
            ShowError(this, e.message());
        }
        repaintBox();
        statusRefresh();
        postMarker();
        LogToProgramLog(QStringLiteral("Pos:%1 EP:%2 Len:%3")
                            .arg(m_player->Position())
                            .arg(m_player->Length())
                            .arg(m_player->Length()));
    }
    // Each outcome sets Notify again, so the next command is reported as well.
    switch (value) {
    case FramePlayer::NotifyValue::Aborted:
        m_player->Notify = true;
        LogToProgramLog(QStringLiteral("MP Aborted: Error #%1 ErrMsg: %2")
                            .arg(m_player->Error())
                            .arg(m_player->ErrorMessage()));
        break;
    case FramePlayer::NotifyValue::Superseded:
        LogToProgramLog(QStringLiteral("MP Supedseded: Error #%1 ErrMsg: %2 Mode: %3")
                            .arg(m_player->Error())
                            .arg(m_player->ErrorMessage())
                            .arg(int(mode())));
        // A superseded notice while still playing resumes playback.
        if (mode() == Mode::Playing)
            m_player->Resume();
        m_player->Notify = true;
        break;
    case FramePlayer::NotifyValue::Successful:
        m_player->Notify = true;
        break;
    }
    LogToProgramLog(QStringLiteral("MP: Notify Value%1 MP TF:%2").arg(int(value)).arg(int(m_player->Format)));
    UpdateActions();
}

void TfmCamera::statusRefresh()
{
    // The file's values show only when not recording and a file is open; otherwise the time panels
    // are cleared.
    if (!acViewRecord->isChecked() && isOpen()) {
        const tVideoFileInfo &info = m_player->Info();
        const int position = int(m_player->Position());
        const int length = int(m_player->Length());
        // Panel 1 shows the time as current / total and panel 2 the frame numbers, e.g. '120 /
        // 500'.
        stbPanels[1]->setText(FormatVideoTime(FrameTime(info, position)) + QStringLiteral(" / ") +
                              FormatVideoTime(FrameTime(info, length)));
        stbPanels[2]->setText(QStringLiteral("%1 / %2").arg(position).arg(length));
        pbNavigate->setValue(position);
        // LineMarker0 follows in time units through FrameTime, not in frames.
        LineMarker0->SetPosition(FrameTime(info, position));
    } else {
        stbPanels[1]->clear();
        stbPanels[2]->clear();
    }
    layoutStatus();
}

void TfmCamera::layoutStatus()
{
    int used = 0;
    // Panels 2 and 1 are fixed at 1.2 times their text width, and panel 0 gets the rest less 16
    // pixels; e.g. texts 100 and 60 pixels wide in a 600-pixel bar give 120 and 72, leaving panel
    // 0 a minimum of 392.
    for (int i = 2; i >= 1; --i) {
        const int width = int(1.2 * stbPanels[i]->fontMetrics().horizontalAdvance(stbPanels[i]->text()));
        stbPanels[i]->setFixedWidth(width);
        used += width;
    }
    // Clamped at 0 for a bar narrower than the fixed panels.
    stbPanels[0]->setMinimumWidth(std::max(0, stbCamera->width() - used - 16));
}

void TfmCamera::resizeEvent(QResizeEvent *event)
{
    TfmMDI::resizeEvent(event);
    // Refits the status panels to the new width.
    layoutStatus();
}

void TfmCamera::placeMarker()
{
    // Set to 0 when no file is open.
    LineMarker0->SetPosition(isOpen() ? FrameTime(m_player->Info(), int(m_player->Position())) : 0);
}

void TfmCamera::postMarker()
{
    // Sends LineMarker0 with this window's Tag, which is how the other windows get the current
    // time.
    PostMarkerMoved(AppMsg::MarkerMoved, Tag, LineMarker0);
}

void TfmCamera::stepForward()
{
    m_player->Notify = true;
    // A step past the end jumps to Length instead; e.g. position 95, step 10 and Length 100 go to
    // 100.
    if (m_player->Position() + Step() > m_player->Length())
        m_player->SetPosition(m_player->Length());
    else
        m_player->Step();
    placeMarker();
    postMarker();
    UpdateActions();
}

void TfmCamera::stepBack()
{
    m_player->Notify = true;
    // Clamped at frame 0 in the same way.
    if (m_player->Position() - Step() < 0)
        m_player->SetPosition(0);
    else
        m_player->Back();
    placeMarker();
    postMarker();
    UpdateActions();
}

void TfmCamera::playBackTick()
{
    // Goes one frame back per tick until the target set by acVideoPlayStepBack is reached or the
    // file is closed; the marker is still placed and posted on the stopping tick.
    if (isOpen() && m_player->Position() > m_playBackTarget) {
        m_player->Notify = true;
        m_player->SetPosition(m_player->Position() - 1);
    } else {
        tmPlayBack.stop();
    }
    placeMarker();
    postMarker();
    UpdateActions();
}

void TfmCamera::stepSize()
{
    const tVideoFileInfo &info = m_player->Info();
    // The frames option is preselected with the current step, and only udFrames is read back; a
    // cancel keeps the step.
    TfmVideoStep dialog(this, int(m_player->Length()), FramesPerSecond(info));
    dialog.rbFrames->setChecked(true);
    dialog.udFrames->setValue(Step());
    if (dialog.exec() == QDialog::Accepted)
        m_player->Frames = dialog.udFrames->value();
}

void TfmCamera::SyncStaticMarker(double position)
{
    // Only the marker moves; the player is not repositioned.
    StaticMarker0->SetPosition(position);
}

void TfmCamera::SyncLineMarker(double position)
{
    // With no file, the marker is reset to 0 and nothing is sought.
    if (!isOpen()) {
        LineMarker0->SetPosition(0);
        return;
    }
    m_player->Notify = true;
    // The time is turned into a frame number. placeMarker then sets the marker from the player's
    // position, and unlike the step handlers nothing is posted back.
    m_player->SetPosition(FrameAtTime(m_player->Info(), position));
    placeMarker();
}

void TfmCamera::openFile()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("odAVI"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(QStringLiteral("avi"));
    const QStringList filters = {QStringLiteral("Видеофайлы (*.avi)"),
                                 QStringLiteral("Графические файлы (*.bmp *.jpg)"),
                                 QStringLiteral("Все файлы (*)")};
    dialog.setNameFilters(filters);
    // All files is preselected, so by default the picture-then-video fallback below is used.
    dialog.selectNameFilter(filters[2]);
    const QString path = RunFileDialog(dialog);
    if (path.isEmpty())
        return;
    // The old file is closed only once a path is chosen; cancelling keeps it.
    execute(acFileClose);
    pcMain->setCurrentWidget(tsFile);
    m_player->Close();
    try {
        // indexOf gives -1 for a filter not in the list, which falls to the last branch.
        const int filter = int(filters.indexOf(dialog.selectedNameFilter()));
        if (filter == 0) {
            OpenVideoFile(path);
        } else if (filter == 1) {
            OpenPicture(path);
        } else {
            // Tries a picture first; if it can't be read, the path is opened as a video, and a
            // video failure reaches the outer catch.
            try {
                OpenPicture(path);
            } catch (const Exception &) {
                OpenVideoFile(path);
            }
        }
    } catch (const Exception &e) {
        ShowError(this, e.message());
    }
    UpdateActions();
}

void TfmCamera::closeFile()
{
    // Called through execute, so the stop runs only when acVideoStop is enabled.
    execute(acVideoStop);
    tmPlayBack.stop();
    // The tool goes back to Move, and the objects filter and the pin go off, so the next file
    // starts with the default tools.
    acActionsMove->setChecked(true);
    m_editor.ChooseTool(MarkTool::Move);
    acActionsHide->setChecked(false);
    acActionsPin->setChecked(false);
    tm.stop();
    m_fileName.clear();
    Image1->SetPicture(QImage());
    for (MarkListView *list : {lvPoints, lvLines, lvAngles, lvCircle})
        list->clear();
    // Asked on every close, including those from record() and saveFrame; Yes keeps the axes and
    // ruler for the next file.
    const bool keep =
        ShowMessage(this, QStringLiteral("Сохранить положение осей коррдинат и масштабный отрезок?"),
                    Caption::Confirmation, QMessageBox::Question,
                    QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    m_editor.Clear(keep);
    stbPanels[1]->clear();
    stbPanels[2]->clear();
    // The tab title returns to the text buildForm gave it.
    pcMain->setTabText(pcMain->indexOf(tsFile), QStringLiteral("Файл"));
    pbNavigate->setValue(0);
    layoutStatus();
    m_player->Close();
    repaintBox();
    UpdateActions();
}
