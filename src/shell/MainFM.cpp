#include "shell/MainFM.h"

#include "catalogue/ExperimentFM.h"
#include "catalogue/MainDM.h"
#include "core/BLELibrary.h"
#include "core/Device.h"
#include "core/Exceptions.h"
#include "core/FTDILibrary.h"
#include "core/SettingValue.h"
#include "core/Settings.h"
#include "core/ThreadAffinity.h"
#include "measure/AutoAddLink.h"
#include "platform/AppMessage.h"
#include "platform/LanguageFile.h"
#include "platform/ProgramPath.h"
#include "platform/StringTable.h"
#include "platform/widgets/MessageBox.h"
#include "shell/ScenarioEditorHost.h"
#include "shell/SensorWindows.h"
#include "shell/ShellIcons.h"
#include "shell/StatusPanels.h"
#include "video/ProcessCameraTarget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTime>
#include <QTimer>
#include <QTreeWidget>

TfmMain *fmMain = nullptr;

namespace
{

constexpr int kExitQuestion = 5003;
// How long a session end may take before the exit question comes back.
constexpr int kSessionEndGraceMs = 30000;

// Background of the multiple-document area by the data module's mode.
QColor modeColour(int mode, const QColor &buttonFace)
{
    switch (mode) {
    case 1:
        return QColor(0x80, 0x00, 0x00); // maroon
    case 2:
        return QColor(0x00, 0x00, 0x80); // navy
    case 3:
        return QColor(0x00, 0x80, 0x80); // teal
    default:
        return buttonFace;
    }
}

// The system's long time format without a time-zone part.
QString clockText()
{
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return QLocale::system().toString(QTime::currentTime(), format.trimmed());
}

} // namespace

QString TfmMain::GetTitle()
{
    return QStringLiteral("Велтрин");
}

TfmMain::TfmMain(QWidget *parent) : QMainWindow(parent)
{
    installCameraSide();
    setObjectName(QStringLiteral("fmMain"));
    try {
        setWindowTitle(GetTitle());
        setWindowIcon(QApplication::windowIcon().isNull() ? ApplicationIcon() : QApplication::windowIcon());
        createWidgets();
        createActions();
        createMenus();
        createToolBar();
        createStatusBar();
        createTimers();
        createModes();
        createUSBNotify();

        const int mode = dmMain ? dmMain->GetMode() : 0;
        m_mdi->setBackground(modeColour(mode, palette().color(QPalette::Button)));
        RestrictToFirstProcessor(); // the user-interface thread too, like the acquisition threads
        applyHiddenSet();
        setSensorListEnabled(false);
        Button1Click();

        m_settings = std::make_unique<tSettings>(false);
        m_settings->SetFileName(ProgramFileWithExtension(QStringLiteral(".cfg")));
        m_settings->Load();

        Timer(QStringLiteral("tmBT"))
            ->setInterval(IntSetting(m_settings.get(), QStringLiteral("CheckBluetoothTimeout"), 1000));
        m_catalogueFileName = QStringLiteral("experiments.txt");
        if (m_settings->IndexOfName(QStringLiteral("ExperimentsListFile0")) >= 0)
            m_catalogueFileName = m_settings->GetSettingByName(QStringLiteral("ExperimentsListFile0"));
    } catch (const std::exception &e) {
        Cleanup();
        throw Exception(QString::fromUtf8(e.what()));
    }
    FormCreate();
    UpdateActions();
    SetAppMessageReceiver(this);
    m_editorHost = std::make_unique<tMainScenarioEditorHost>(m_mdi);
    TfmExperiment::SetEditorHost(m_editorHost.get());
    MeasureHost::Set(this);
    MeasureModeHost::Set(this);
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] {
        // The desktop session is about to end: close without asking. The session manager
        // tells nothing when the end is cancelled, so the question comes back once its
        // round has passed without ending the program.
        WMQueryEndSession();
        QTimer::singleShot(kSessionEndGraceMs, this, [this] { WMEndSession(false); });
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            aeMainActivate();
    });
}

TfmMain::~TfmMain()
{
    // The child windows go while this is still a whole main window: the base destructor
    // would delete them when only a QMainWindow is left, and the area's activation signal
    // (and whatever a measurement window does as it ends) would reach a half-destroyed
    // object. Nothing the area sends from now on is of use.
    if (m_mdi) {
        m_mdi->disconnect(this);
        // One window's end may take another with it: each is deleted only while it exists.
        QList<QPointer<QMdiSubWindow>> windows;
        for (QMdiSubWindow *window : m_mdi->subWindowList())
            windows.append(window);
        for (const QPointer<QMdiSubWindow> &window : windows)
            delete window.data();
    }
    if (lvSensors)
        lvSensors->disconnect(this);
    Cleanup();
    if (AppMessageReceiver() == this)
        SetAppMessageReceiver(nullptr);
    if (m_editorHost) {
        TfmExperiment::SetEditorHost(nullptr);
        m_editorHost.reset();
    }
    // The windows' question whether points go to the table automatically asks this window.
    SetAutoAddQuery({});
    if (fmMain == this)
        fmMain = nullptr;
}

void TfmMain::Cleanup()
{
    // A tuning in progress ends before its device goes.
    delete m_tuning.data();
    if (MeasureHost::Get() == this)
        MeasureHost::Set(nullptr);
    if (MeasureModeHost::Get() == this)
        MeasureModeHost::Set(nullptr);
    delete m_presentationWindow.data();
    FreeReportWindow(false);
    delete m_processWindow.data();
    delete m_periodicWindow.data();
    if (!m_cleanedUp) {
        m_cleanedUp = true;
        if (!m_devices.empty())
            CloseDevices();
        // The driver tables go only after every device that used them.
        tFTDILibrary::Release();
        tBLELibrary::Release();
        // The HID link binds no library here: hidraw needs none.
    }
    m_settings.reset();
}

void TfmMain::FormShow()
{
    const int n = int(m_statusPanels.size());
    m_statusPanels[n - 1]->setText(clockText());
    m_statusPanels[n - 2]->setText(QStringLiteral("00:00.0"));
    m_statusPanels[n - 3]->setText(QStringLiteral("<НЕТ>"));
    m_statusPanels[n - 4]->setText(QString());
    stbMainResize();
    Timer(QStringLiteral("tmTime"))->start();
    Timer(QStringLiteral("tmStartup"))->start();
}

void TfmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfmMain::tmTimeTimer()
{
    m_statusPanels.last()->setText(clockText());
}

void TfmMain::tmStartupTimer()
{
    QTimer *startup = Timer(QStringLiteral("tmStartup"));
    if (!startup->isActive())
        return;
    startup->stop();
    UpdateActions();
    Action(QStringLiteral("acMeasureConnect"))->trigger();
    UpdateActions();
    Action(QStringLiteral("acMeasureChooseExperiment"))->trigger();
}

bool TfmMain::FormCloseQuery()
{
    return ShowMessage(this, LoadStr(kExitQuestion), Caption::Exit, QMessageBox::Question,
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void TfmMain::FormClose()
{
    for (const char *name : {"tmStartup", "tmStartTime", "tmTime", "tmBT"})
        Timer(QString::fromLatin1(name))->stop();
    Cleanup();
}

void TfmMain::closeEvent(QCloseEvent *event)
{
    if (!m_endingSession && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TfmMain::WMQueryEndSession()
{
    m_endingSession = true;
    return true;
}

void TfmMain::WMEndSession(bool ending)
{
    if (ending)
        close();
    else
        m_endingSession = false;
}

void TfmMain::acFileExitExecute()
{
    close();
}

bool TfmMain::event(QEvent *event)
{
    // Hints of the control under the mouse go to the first status panel, leaving the
    // other panels in view.
    if (event->type() == QEvent::StatusTip) {
        if (!m_statusPanels.isEmpty())
            m_statusPanels.first()->setText(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    if (event->type() == AppMessageEvent::eventType()) {
        aeMainMessage(*static_cast<AppMessageEvent *>(event));
        return true;
    }
    return QMainWindow::event(event);
}

bool TfmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == statusBar() && event->type() == QEvent::Resize)
        stbMainResize();
    return QMainWindow::eventFilter(watched, event);
}

void TfmMain::BringToFront()
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TfmMain::aeMainActivate()
{
    // A modal window whose owner is another window (or none) may lie under the main window
    // when the program comes back to the front; the user could not reach either of them.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

void TfmMain::SetSensorWindows(std::unique_ptr<SensorWindows> windows)
{
    m_sensorWindows = std::move(windows);
}

void TfmMain::guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        ShowError(this, QString::fromUtf8(e.what()));
    }
    UpdateActions();
}
