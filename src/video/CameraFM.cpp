/*
 * Drives the camera window's capture side: a capture manager renders the live camera into
 * pnCamera, records it to a file and hands out single frames, while a FramePlayer and MarkPicture
 * show the recorded file on the second page. The constructor builds the actions and widgets first,
 * then the player, manager and compression dialog, wires the signals, and only then fills the
 * device lists and builds the capture graph once. While m_constructing is true, the handlers that
 * would rebuild the graph leave it alone. A recording is started and ended by record(), and
 * closeEvent or a capture failure end it too; each end closes the current file and opens the
 * recorded one when it exists. BeforeDestroy stops the timers and drops the manager only once, and
 * most handlers that touch the manager check it for null.
 */
#include "video/CameraFM.h"

#include "core/Exceptions.h"
#include "measure/DataExport.h"
#include "platform/ChildSignals.h"
#include "platform/IniFile.h"
#include "platform/ProgramPath.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/MessageBox.h"
#include "video/AviWriter.h"
#include "video/MarkPicture.h"
#include "video/MarkWindowParts.h"
#include "video/UdxCaptureManager.h"
#include "video/VideoCompressFM.h"
#include "video/VideoFileDialog.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

TfmCamera::TfmCamera(QWidget *parent) : TfmMDI(parent)
{
    setObjectName(QStringLiteral("fmCamera"));
    setWindowTitle(QStringLiteral("Устройство видеозахвата"));
    // Tag is sent with every marker move by postMarker; it starts at -1.
    Tag = -1;
    resize(800, 560);
    buildActions();
    buildForm();

    m_player = new FramePlayer(this);
    m_player->setObjectName(QStringLiteral("MediaPlayer"));
    connect(m_player, &FramePlayer::Notified, this, &TfmCamera::notified);
    // Each frame the player shows replaces the picture in Image1, so the marks are drawn over the
    // frame in view.
    connect(m_player, &FramePlayer::FrameShown, this,
            [this](int, const QImage &picture) { Image1->SetPicture(picture); });

    // The manager draws into pnCamera, so buildForm must have created that panel before this line.
    m_manager = std::make_unique<TdxCaptureManager>(pnCamera, pnCamera->rect(), true);
    connect(m_manager.get(), &TdxCaptureManager::captureFailed, this, [this](const QString &message) {
        // Failures while not recording are dropped silently.
        if (!acViewRecord->isChecked())
            return;
        ShowMessage(this, message, Caption::Warning, QMessageBox::Warning);
        record(); // ends like a stop: the recorded frames are opened
    });
    m_compress = new TfmVideoCompress(this);
    // The dialog calls back here to apply a compressor at once; SetCompressor ignores this while
    // m_constructing is still true.
    m_compress->SetCompressor = [this](const QString &name) { SetCompressor(name); };

    wireCapture();
    wireFile();
    wireMarks();

    // The fixed first entry has index 0, so the first found camera has index 1 and is picked when
    // any exists; e.g. two cameras give three entries and select index 1.
    cbCamera->addItem(QStringLiteral("Отсутствует"));
    QStringList cameras;
    m_manager->EnumVideoCaptureDevices(cameras);
    cbCamera->addItems(cameras);
    cbCamera->setCurrentIndex(cameras.isEmpty() ? 0 : 1);
    // Called by hand before the signal is connected, so it runs once here; m_constructing is still
    // true, so it only names the device and builds no graph.
    cameraChanged();
    connect(cbCamera, &QComboBox::currentIndexChanged, this, &TfmCamera::cameraChanged);

    // The list always starts with AviWriter::NoCompressor, so row 0 is valid even when no codec is
    // found.
    QStringList compressors{AviWriter::NoCompressor};
    m_manager->EnumVideoCompressDevices(compressors);
    m_compress->lbVideoCompress->addItems(compressors);
    m_compress->lbVideoCompress->setCurrentRow(0);
    m_manager->SetVideoCompressDeviceName(m_compress->GetSelectedCompressor());
    m_manager->SetAudioCaptureDeviceName(QStringLiteral("Отсутствует"));
    m_manager->SetAudioCompressDeviceName(QStringLiteral("Отсутствует"));
    // The one graph build of construction, made after both the camera and the compressor are
    // named; a failure shows only the manager's error text.
    warnUnless(m_manager->ConstructGraph(true, true), QString());
    // From here on, camera and compressor changes rebuild the graph themselves.
    m_constructing = false;
    UpdateActions();
}

TfmCamera::~TfmCamera()
{
    // A later call from elsewhere does nothing, because BeforeDestroy sets m_closing.
    BeforeDestroy();
    // The file pages and mark lists signal while the base destructor takes them down.
    DisconnectChildSignals(this);
}

QAction *TfmCamera::action(const char *name, const QString &caption, const QString &hint)
{
    return MarkWindowAction(this, name, caption, hint);
}

void TfmCamera::execute(QAction *a)
{
    UpdateActions();
    if (a->isEnabled())
        a->trigger();
}

void TfmCamera::buildActions()
{
    acViewRecord = action("acViewRecord", "&Запись", "Записывает данные с камеры в файл");
    // Checkable so the toolbar shows the recording state; the triggered handler in wireCapture
    // undoes the automatic toggle.
    acViewRecord->setCheckable(true);
    acViewSave = action("acViewSave", "&Сохранить", "Сохранить изображение в файл");
    acViewSetup = action("acViewSetup", "&Настройки...", "Изменить настройки устройства видеозахвата");
    acViewCompress = action("acViewCompress", "&Сжатие...", "Выбор алгоритма сжатия");
    acViewSource = action("acViewSource", "acViewSource", "Изменить параметры источника видео");

    acFileOpen = action("acFileOpen", "&Открыть...", "Открыть файл для обработки");
    acFileClose = action("acFileClose", "&Закрыть", "Закрыть файл и удалить все данные обработки");
    acVideoPlay = action("acVideoPlay", "П&роигрывание", "Прогиграть открытый файл");
    acVideoPause = action("acVideoPause", "&Пауза", "Приостановить/возобновить проигрывание файла");
    acVideoStop = action("acVideoStop", "С&топ", "Остановить проигрывание файла");
    acVideoStep = action("acVideoStep", "Шаг &вперед", "Переместиться на шаг вперед");
    acVideoBack = action("acVideoBack", "Шаг &назад", "Переместиться на шаг назад");
    acVideoPlayStep = action("acVideoPlayStep", "П&роигрывание до...", "Проиграть вперед до точки останова");
    acVideoPlayStepBack =
        action("acVideoPlayStepBack", "П&роигрывание назад...", "Проиграть назад до точки останова");
    acVideoStepSize = action("acVideoStepSize", "&Длина шага...", "Задать длину шага");
    acProcessInfo = action("acProcessInfo", "&Информация о файле...", "Вывести информацию об открытом файле");

    acActionsMove = action("acActionsMove", "&Выделение...", "Выделяет и перемещает выделенный объект");
    NewMarkFigureActions(this, acFiguresPoint, acFiguresLine, acFiguresAngle, acFiguresCircle, acFiguresAxis);
    acActionsPin = action("acActionsPin", "acFixTool", "Фиксирует текущий инструмент ");
    acActionsPin->setCheckable(true);
    acFiguresRuler =
        action("acFiguresRuler", "&Масштабный отрезок", "Устанавливает длину масштабного отрезка");
    acActionsDelete = action("acActionsDelete", "&Удалить", "Удаляет выделенный объект");
    acActionClear = action("acActionClear", "&Очистить...", "Удалить все объекты данного типа");
    acActionsHide = action("acActionsHide", "&Объекты",
                           "Показать все объекты или только присутствующие на текущем кадре");
    acActionsHide->setCheckable(true);
    acActionsColor = action("acActionsColor", "&Цвет...", "Задает цвет объектов");
    acActionsExport = action("acActionsExport", "&Экспорт...", "Экспорт данных в текстовый файл");
    acActionProcess = action("acActionProcess", "&Обработать", "Отправить данные в таблицу обработки");
}

void TfmCamera::buildForm()
{
    cbCamera = new QComboBox;
    cbCamera->setObjectName(QStringLiteral("cbCamera"));
    cbCamera->setMinimumContentsLength(24);
    AddToControlBar(cbCamera);
    // The capture actions go to the window's shared bar; the file actions get their own bar below
    // the picture.
    tbMDI->addActions({acViewRecord, acViewSave, acViewSetup, acViewSource, acViewCompress});

    pcMain = new QTabWidget;
    pcMain->setObjectName(QStringLiteral("pcMain"));
    tsCamera = new QWidget;
    tsCamera->setObjectName(QStringLiteral("tsCamera"));
    tsCamera->setAutoFillBackground(true);
    // Both the page and the video panel are painted black, so the borders around the scaled video
    // are black.
    QPalette black = tsCamera->palette();
    black.setColor(QPalette::Window, Qt::black);
    tsCamera->setPalette(black);
    // pnCamera has no layout; fitPanel sets its geometry by hand.
    pnCamera = new QWidget(tsCamera);
    pnCamera->setObjectName(QStringLiteral("pnCamera"));
    pnCamera->setAutoFillBackground(true);
    pnCamera->setPalette(black);
    // The filter lets eventFilter refit pnCamera whenever tsCamera is resized.
    tsCamera->installEventFilter(this);
    pcMain->addTab(tsCamera, QStringLiteral("&Камера"));

    tsFile = new QWidget;
    tsFile->setObjectName(QStringLiteral("tsFile"));
    Image1 = new MarkPicture;
    Image1->setObjectName(QStringLiteral("Image1"));
    pbNavigate = new QProgressBar;
    pbNavigate->setObjectName(QStringLiteral("pbNavigate"));
    pbNavigate->setTextVisible(false);
    pbNavigate->setMaximumHeight(8);
    // Qt shows a 0..0 range as a busy indicator; OpenVideoFile sets the real range 0..Length.
    pbNavigate->setRange(0, 0);
    tbViewControl = new QToolBar;
    tbViewControl->setObjectName(QStringLiteral("tbViewControl"));
    tbViewControl->addActions({acFileOpen, acFileClose});
    tbViewControl->addSeparator();
    tbViewControl->addActions({acVideoPlay, acVideoPause, acVideoStop, acVideoBack, acVideoStep,
                               acVideoPlayStepBack, acVideoPlayStep, acVideoStepSize, acProcessInfo});
    auto *pnFile = new QWidget;
    auto *fileLayout = new QVBoxLayout(pnFile);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    fileLayout->addWidget(Image1, 1);
    fileLayout->addWidget(pbNavigate);
    fileLayout->addWidget(tbViewControl);

    pcFile = new QTabWidget;
    pcFile->setObjectName(QStringLiteral("pcFile"));
    pcFile->setTabPosition(QTabWidget::South);
    m_pages.Build(pcFile, lvPoints, lvLines, lvAngles, lvCircle);
    tbProcess = new QToolBar;
    tbProcess->setObjectName(QStringLiteral("tbProcess"));
    tbProcess->addActions({acActionsMove, acActionsPin});
    tbProcess->addSeparator();
    tbProcess->addActions({acFiguresPoint, acFiguresLine, acFiguresAngle, acFiguresCircle, acFiguresAxis});
    tbProcess->addSeparator();
    tbProcess->addActions({acFiguresRuler, acActionsDelete, acActionClear, acActionsHide, acActionsColor});
    tbProcess->addSeparator();
    tbProcess->addActions({acActionsExport, acActionProcess});
    auto *pnProcess = new QWidget;
    auto *processLayout = new QVBoxLayout(pnProcess);
    processLayout->setContentsMargins(0, 0, 0, 0);
    processLayout->addWidget(tbProcess);
    processLayout->addWidget(pcFile, 1);
    auto *split = new QSplitter(Qt::Horizontal);
    split->addWidget(pnFile);
    split->addWidget(pnProcess);
    // On resize the picture side gets three fifths of the extra width and the mark side two
    // fifths.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto *tsFileLayout = new QVBoxLayout(tsFile);
    tsFileLayout->setContentsMargins(0, 0, 0, 0);
    tsFileLayout->addWidget(split);
    pcMain->addTab(tsFile, QStringLiteral("Файл"));

    stbCamera = new QStatusBar;
    stbCamera->setObjectName(QStringLiteral("stbCamera"));
    stbCamera->setSizeGripEnabled(false);
    // Panel 0 stretches and is left-aligned; panels 1 and 2, filled by statusRefresh with time and
    // frame numbers, are centred and sized by layoutStatus.
    for (int i = 0; i < 3; ++i) {
        stbPanels[i] = new QLabel;
        stbPanels[i]->setAlignment(i == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        stbCamera->addWidget(stbPanels[i], i == 0 ? 1 : 0);
    }
    FormLayout()->addWidget(pcMain, 1);
    FormLayout()->addWidget(stbCamera);

    // The markers only carry times to the other windows; their plot is never shown.
    Plot0 = new XYPlot(this);
    Plot0->setObjectName(QStringLiteral("Plot0"));
    Plot0->hide();
    LineMarker0 = new LineMarker(Plot0);
    LineMarker0->setObjectName(QStringLiteral("LineMarker0"));
    LineMarker0->SetPenColor(PlotColors::Yellow);
    StaticMarker0 = new LineMarker(Plot0);
    StaticMarker0->setObjectName(QStringLiteral("StaticMarker0"));
    StaticMarker0->SetPenColor(PlotColors::Lime);

    // tm refreshes the status and is restarted at 100 ms while recording and at 500 ms with a
    // file; tmGrabFrame paces StartImageFeed; the 1000 ms of tmResize marks the first tick, the
    // one on which resizeTick refits the panel.
    tm.setInterval(500);
    tmUpdate.setInterval(100);
    tmGrabFrame.setInterval(100);
    tmResize.setInterval(1000);
}

bool TfmCamera::warnUnless(bool ok, const QString &text)
{
    if (!ok) {
        // The manager's own error text is added only while the manager still exists.
        const QString reason = m_manager ? m_manager->ErrorText() : QString();
        // The caller's text comes first and the manager's reason goes on a new line; either one
        // alone is shown as is, and with both empty no box appears, though false is still
        // returned.
        const QString message = text.isEmpty()     ? reason
                                : reason.isEmpty() ? text
                                                   : text + QLatin1Char('\n') + reason;
        if (!message.isEmpty())
            ShowMessage(this, message, Caption::Warning, QMessageBox::Warning);
    }
    // Returning ok lets callers write if (!warnUnless(...)) return.
    return ok;
}

// ---- capture side

void TfmCamera::wireCapture()
{
    connect(acViewRecord, &QAction::triggered, this, [this] {
        // The action's own toggle is undone: record() decides the checked state.
        acViewRecord->setChecked(!acViewRecord->isChecked());
        record();
    });
    connect(acViewSave, &QAction::triggered, this, &TfmCamera::saveFrame);
    connect(acViewSetup, &QAction::triggered, this, &TfmCamera::deviceSetup);
    connect(acViewSource, &QAction::triggered, this, &TfmCamera::deviceSource);
    connect(acViewCompress, &QAction::triggered, this, &TfmCamera::compress);
    connect(&tmResize, &QTimer::timeout, this, &TfmCamera::resizeTick);
    connect(&tmGrabFrame, &QTimer::timeout, this, [this] {
        // m_photoTarget is a QPointer, so a destroyed label reads as null and the feed just idles.
        if (!m_photoTarget)
            return;
        QImage frame;
        // An empty frame gives a null pixmap, which clears the label.
        GetFrame(frame);
        m_photoTarget->setPixmap(QPixmap::fromImage(frame));
        m_photoTarget->update();
    });
}

void TfmCamera::cameraChanged()
{
    // Also guards calls made after BeforeDestroy has reset the manager.
    if (!m_manager)
        return;
    m_manager->SetVideoCaptureDeviceName(cbCamera->currentText());
    // During construction, the constructor builds the graph once itself.
    if (!m_constructing)
        warnUnless(m_manager->ConstructGraph(true, false), QString());
    layoutStatus();
    pcMain->setCurrentWidget(tsCamera);
    // A new camera gets the long first tick again, so resizeTick refits pnCamera a second later.
    tmResize.setInterval(1000);
    tmResize.start();
    UpdateActions();
}

void TfmCamera::resizeTick()
{
    if (!m_constructing && m_manager) {
        // Only the first 1000 ms tick refits. Later 100 ms ticks, started by fitPanel or
        // changeEvent, only pass the panel size to the manager, so fitPanel and this tick never
        // keep restarting each other.
        if (tmResize.interval() != 100)
            fitPanel();
        m_manager->SetVideoRect(QRect(QPoint(0, 0), pnCamera->size()));
    }
    // Stopping here also cancels the restart that fitPanel just made; the interval stays 100 until
    // cameraChanged sets 1000 again.
    tmResize.stop();
    tmResize.setInterval(100);
}

void TfmCamera::fitPanel()
{
    // A zero width or height leaves the panel as it is and avoids dividing by zero.
    if (!m_manager || m_manager->getWidth() == 0 || m_manager->getHeight() == 0)
        return;
    const double w = m_manager->getWidth();
    const double h = m_manager->getHeight();
    const double pageW = tsCamera->width();
    const double pageH = tsCamera->height();
    // Scales to 95% of the largest size that fits and keeps the aspect ratio. E.g. a 640x480 video
    // on an 800x500 page gives k = 0.95*min(1.25, 1.0417) = 0.9896, which places the panel at
    // 83,12 with size 633x475.
    const double k = 0.95 * std::min(pageW / w, pageH / h);
    const int left = int((pageW - k * w) / 2);
    const int top = int((pageH - k * h) / 2);
    const int right = int(left + k * w);
    const int bottom = int(top + k * h);
    pnCamera->setGeometry(left, top, right - left, bottom - top);
    // Starting tmResize makes resizeTick pass the new panel size to the manager.
    tmResize.start();
}

void TfmCamera::changeEvent(QEvent *event)
{
    TfmMDI::changeEvent(event);
    // Reactivation only delays the pending first tick; once the interval is 100, nothing is
    // restarted here.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && tmResize.interval() != 100)
        tmResize.start();
}

bool TfmCamera::eventFilter(QObject *watched, QEvent *event)
{
    // Every resize of the camera page refits the panel; the event is not consumed.
    if (watched == tsCamera && event->type() == QEvent::Resize)
        fitPanel();
    return TfmMDI::eventFilter(watched, event);
}

void TfmCamera::deviceSetup()
{
    // On failure the fixed text is shown with the manager's reason below it.
    warnUnless(m_manager->DisplayVideoCapturePinPropertyPage(this),
               QStringLiteral("Невозможно изменить параметры видеопотока."));
    // Refitted afterwards, since fitPanel reads the manager's current frame size.
    fitPanel();
}

void TfmCamera::deviceSource()
{
    warnUnless(m_manager->DisplayVideoCaptureDeviceProperty(this),
               QStringLiteral("Невозможно изменить параметры устройства видеозахвата."));
    fitPanel();
}

void TfmCamera::compress()
{
    if (!m_manager)
        return;
    // Kept so that a cancelled dialog restores the previous compressor, even if the list selection
    // was changed.
    const QString kept = m_compress->GetSelectedCompressor();
    const bool ok = m_compress->exec() == QDialog::Accepted;
    m_manager->SetVideoCompressDeviceName(ok ? m_compress->GetSelectedCompressor() : kept);
    if (!m_constructing)
        warnUnless(m_manager->ConstructGraph(false, false), QString());
    fitPanel();
}

void TfmCamera::SetCompressor(const QString &name)
{
    // Calls from the dialog during construction are ignored; the constructor applies the selection
    // itself.
    if (!m_manager || m_constructing)
        return;
    m_manager->SetVideoCompressDeviceName(name);
    warnUnless(m_manager->ConstructGraph(false, false), QString());
    // The codec properties get the compression dialog as parent, so they open over it.
    warnUnless(m_manager->DisplayVideoCompressDeviceProperty(m_compress),
               QStringLiteral("Невозможно изменить параметры сжатия видео.\nКодек не содержит настраиваемых "
                              "параметров."));
    fitPanel();
}

void TfmCamera::record()
{
    if (!m_manager)
        return;
    // Unchecked means not recording: this branch starts a recording and the other stops it.
    if (!acViewRecord->isChecked()) {
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("sdAVI"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setDirectory(ProgramFolder());
        dialog.setDefaultSuffix(QStringLiteral("avi"));
        dialog.setNameFilters({QStringLiteral("AVI-файлы (*.avi)"),
                               QStringLiteral("Архивы изображений (*.bpz *.jpz)"),
                               QStringLiteral("Все файлы (*.*)")});
        const QString path = RunFileDialog(dialog);
        // A cancelled dialog starts nothing and leaves the action unchecked.
        if (path.isEmpty())
            return;
        // The old file is replaced only once the new recording is complete.
        m_manager->CaptureFileName = path;
        // A failed start returns before the action is checked, so the window stays in the
        // not-recording state.
        if (!warnUnless(m_manager->StartCapture(), QString()))
            return;
        acViewRecord->setChecked(true);
        // The camera can't be switched while recording; the stop branch enables the box again.
        cbCamera->setEnabled(false);
        // The status timer runs at 100 ms during the recording; statusRefresh clears the time
        // panels while acViewRecord is checked.
        tm.start(100);
    } else {
        acViewRecord->setChecked(false);
        // A failed stop is reported, but the window still leaves the recording state.
        warnUnless(m_manager->StopCapture(), QString());
        cbCamera->setEnabled(true);
        // The current file is closed first, which also asks whether to keep the axes and ruler for
        // the recording.
        execute(acFileClose);
        const QString path = m_manager->CaptureFileName;
        // Only an existing file is opened, and an open error is shown rather than thrown.
        if (QFile::exists(path)) {
            try {
                OpenVideoFile(path);
            } catch (const Exception &e) {
                ShowError(this, e.message());
            }
        }
    }
    UpdateActions();
}

void TfmCamera::saveFrame()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("sdBMP"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    dialog.setNameFilters({QStringLiteral("BMP-файлы (*.bmp)"), QStringLiteral("Все файлы (*.*)")});
    const QString path = RunFileDialog(dialog);
    if (path.isEmpty())
        return;
    QImage frame;
    GetFrame(frame);
    // A null frame, for example when there is no manager, saves nothing.
    if (frame.isNull()) {
        ShowMessage(this, QStringLiteral("Нет изображения с камеры."), Caption::Warning,
                    QMessageBox::Warning);
        return;
    }
    // The frame was taken before the file closes. The close asks about the axes, and then the
    // saved BMP is opened as a still picture on the file page.
    execute(acFileClose);
    pcMain->setCurrentWidget(tsFile);
    m_player->Close();
    try {
        // Errors from saving or reading back are shown rather than passed on.
        SaveImageToBmp(frame, path);
        OpenPicture(path);
    } catch (const Exception &e) {
        ShowError(this, e.message());
    }
    UpdateActions();
}

void TfmCamera::GetFrame(QImage &frame) const
{
    // Cleared first, so the caller gets a null image when there is no manager.
    frame = QImage();
    if (m_manager)
        m_manager->GetFrame(frame);
}

void TfmCamera::StartImageFeed(QLabel *target)
{
    // Starting with another label just moves the feed there; only one target is fed at a time.
    m_photoTarget = target;
    tmGrabFrame.start();
}

void TfmCamera::StopImageFeed()
{
    tmGrabFrame.stop();
    m_photoTarget = nullptr;
}

void TfmCamera::SaveExperiment(IniFile &ini, const QString &section)
{
    ini.writeInteger(section, QStringLiteral("ID"), 7);
    ini.writeString(section, QStringLiteral("Name"), QStringLiteral("CAMERA"));
    ini.writeInteger(section, QStringLiteral("Freq"), 20000);
}

void TfmCamera::closeEvent(QCloseEvent *event)
{
    // A recording is finished (and opened) before the window goes.
    if (acViewRecord->isChecked())
        record();
    TfmMDI::closeEvent(event);
}

void TfmCamera::BeforeDestroy()
{
    // A second call, such as the destructor's after an earlier one, does nothing.
    if (m_closing)
        return;
    m_closing = true;
    // The feed and timers stop before the manager goes, so no further tick runs in the half-closed
    // window.
    StopImageFeed();
    tm.stop();
    tmPlayBack.stop();
    tmUpdate.stop();
    tmResize.stop();
    // After this, the handlers that check m_manager do nothing.
    m_manager.reset();
    // false drops the axes and ruler too, which is the choice closeFile offers as No.
    m_editor.Clear(false);
    if (m_player)
        m_player->Close();
}

ProcessTableView *TfmCamera::ProcessTable() const
{
    return m_target;
}
