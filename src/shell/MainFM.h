#pragma once
// The main window: a multiple-document frame with the main menu, the tool bar, the sensor
// panel on the left and the status bar. It owns the settings, the device list and the
// windows it opens, finds the devices, lists their sensors, and is the one place that
// talks to devices outside the detector and measurement threads.
// Construction loads the settings file beside the program; a missing file raises
// Exception with string 1004, which ends the start.
#include "measure/MeasureHost.h"
#include "measure/MeasureModes.h"
#include "measure/PresentationHost.h"
#include "shell/DeviceSearch.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class LanguageCatalog;
class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QPushButton;
class QSplitter;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class AppMessageEvent;
class RecordTable;
class SensorWindows;
class TfmMeasureMDI;
class TfmPreProcess;
class TfmPreProcessTpl;
class XYLine;
class TfmProcess;
class TComponentUSB;
class tDevice;
class tDeviceChangeSource;
class tSettings;
struct tDeviceInfo;
struct tWindowConfig;

class TfmMain : public QMainWindow, public MeasureHost, public PresentationHost, public MeasureModeHost
{
    Q_OBJECT
public:
    explicit TfmMain(QWidget *parent = nullptr);
    ~TfmMain() override;

    // Frees what the window owns: satellite windows, devices, driver tables, settings.
    // Safe to call more than once.
    virtual void Cleanup();

    static QString GetTitle();
    int GetExperimentID() const { return m_experimentID; }
    QString CatalogueFileName() const { return m_catalogueFileName; }

    // The program's settings (null after Cleanup).
    tSettings *Settings() const { return m_settings.get(); }
    const DeviceList &Devices() const { return m_devices; }

    // The device of a sensor-list index, and the index's port on that device; null when
    // the index lies beyond all devices.
    tDevice *GetDeviceByIndex(int index, int *localPort = nullptr) const;

    // --- the command channel of the measurement windows
    // A measurement window's command, from one of this window's MDI children, to its
    // sensor; the reply reaches sender.OnReply before this returns. The window is the
    // program's host from construction to Cleanup.
    bool RelayCommand(TfmMeasureMDI &sender, const QString &command, int replySize) override;
    // What became of one command passed to a device.
    struct RelayReply {
        bool deviceFound = false; // a device owns the list index (and may be asked)
        bool succeeded = false;   // the sensor acknowledged and answered
        QString text;             // the reply the window sees; "CONNECT: Error..." when refused
    };
    // Passes `command` to the device and port of a sensor-list index. A device that
    // measures is not asked (its measurement thread alone reads the link): the reply is then
    // a refusal. A request that fails without the device's error text gives the refusal
    // "CONNECT: Error #14", so that no handler takes a missing answer for a reply.
    RelayReply ConnectByIndex(int index, const QString &command, int replySize);
    // Sub-item 0 (the model code) of the sensor-list line `index`; empty without one.
    QString SensorModelCode(int index) const override;

    // --- the laboratory work and its processing window
    // The processing window on the screen, or a new one set up from the current work's
    // template and sized to two thirds of this window's client area.
    TfmProcess *GetProcessForm();
    // The processing window while there is one (measurement windows send points to it).
    TfmProcess *ProcessWindow() const override;
    void ExecuteProcessAction() override;
    bool PumpRunning() const override;
    void EndMeasurementFor(int tag) override;
    // Binds the sensors of the current work to the measurement windows; nothing without one.
    void ApplyExperiment();
    void acDataProcessExecute();
    // Starts the work's ExternalApp, a file inside the program's folder: a program with no
    // arguments (never through a shell), any other file with the desktop's own viewer.
    void acServiceRunExtExecute();
    // Shows and raises the camera window (the MDI child of Tag -1), creating it when there
    // is none.
    void acMeasureCameraExecute();
    bool acMeasureCameraUpdate() const;
    static void installCameraSide();
    // The camera window; null when none.
    class TfmCamera *CameraWindow() const;

    // --- the sensor list
    QTreeWidget *SensorList() const { return lvSensors; }
    void ClearSensorList();
    // Adds the lines of one device from `first` on; returns how many it added.
    int ListDevice(tDevice *device, const tDeviceInfo &info, int first);
    // Number of sensor-list lines of a device: its INFO port count in the hub form, else 1.
    static int LineCount(const tDevice *device, const tDeviceInfo &info);
    void CloseDevices();
    void ShowPorts();

    // Opening and closing the window of a sensor when its line is checked or cleared; the
    // main window owns the object. Without one, checking a line opens nothing.
    void SetSensorWindows(std::unique_ptr<SensorWindows> windows);

    // --- actions and widgets
    QAction *Action(const QString &name) const;
    QMdiArea *MdiArea() const { return m_mdi; }
    QLabel *StatusPanel(int index) const;
    QTimer *Timer(const QString &name) const;
    QPushButton *PanelButton() const { return Button1; }
    bool IsSensorPanelExpanded() const;
    // Re-evaluates every action's enabled state (the update handlers).
    void UpdateActions();

    // --- language
    void ApplyLanguage(int index);
    int LanguageIndex() const { return m_languageIndex; }
    void miChangeLanguage(int index);

    // Brings the window to the front (a second copy of the program asked for it).
    void BringToFront();
    // The program became the active one again: its modal window, if one shows, to the front.
    void aeMainActivate();

    // --- action handlers
    void acMeasureConnectExecute();
    void acMeasureListExecute();
    void acMeasureInfoExecute();
    void acMeasureResetExecute();
    void acMeasureChooseExperimentExecute();
    // Shows the report window of the chosen work, made from its template on first use.
    void acDataReportExecute();
    // Periodic single measurement: shows its table window; asks the period and starts or
    // stops tmOnce; builds the table's columns from the ticked lines; takes one reading.
    void acMeasureOnceExecute();
    void acMeasureOnceTimeoutExecute();
    void BuildOnceTable();
    void tmOnceTimer();
    // --- hot plug and the Bluetooth presence watch (MainFMHotPlug.cpp)
    // A USB device came: after the FTDI settle time (setting Timeout, a single-shot timer,
    // never a sleep) the enabled transports are scanned for devices not yet open.
    void USBNotifyUSBArrival(QObject *sender);
    // A USB device went: unless the user keeps working with the data, every device that no
    // longer answers INFO loses its lines and windows; the later lines move up.
    void USBNotifyUSBRemove(QObject *sender);
    // A serial or hidraw node came or went. Such nodes appear after the USB notice, so a
    // node change schedules the serial and HID attach again.
    void USBNotifyDevNodeChanged(QObject *sender);
    // Open newly attached devices of one transport and list them after the others.
    void AttachFTDI();
    void AttachHID();
    void AttachSerial();
    // One pass of the Bluetooth presence check.
    void tmBTTimer();
    TComponentUSB *USBNotify() const { return m_usbNotify; }
    // Where the notifier's changes come from; tests inject their own before the window is
    // made. An empty function: the udev monitor.
    using DeviceChangeSourceFactory = std::function<std::unique_ptr<tDeviceChangeSource>()>;
    static void SetDeviceChangeSourceFactory(DeviceChangeSourceFactory factory);

    // Writes new firmware into a device chosen in the firmware dialog.
    void acMeasureFlashExecute();
    // Reads the S-record file, writes "firmware.inc" beside the program and sends the image
    // to the device with the progress window shown. Throws on every failure.
    void FlashDevice(tDevice &device, const QString &fileName);
    // Frees the report window once its changes are saved or given up; false when the
    // user chose to keep it (only offered with allowCancel).
    bool FreeReportWindow(bool allowCancel);
    void acMeasureIDExecute();
    void acMeasureCmdExecute();
    void acMeasureParamsExecute();
    void acWindowCascadeExecute();
    void acWindowTileHorizontalExecute();
    void acWindowTileVerticalExecute();
    void acWindowCloseAllExecute();
    void acHelpContentExecute();
    void acHelpAboutExecute();
    void acFileExitExecute();

    // --- data pump and window factory
    // The first measurement window among the MDI children, in child order, whose Tag is
    // `index` (a closing window has Tag -3 and is never found); null when none.
    TfmMeasureMDI *FindMeasureWindow(int index) const;
    // Every measurement window among the MDI children, in child order (not those closing).
    QList<TfmMeasureMDI *> MeasureWindows() const;
    void acMeasureStartExecute();
    void acMeasureStopExecute();
    void acMeasureTestExecute();
    // A measurement thread queued a packet (WM_APP+102): the pump timer runs.
    void PacketQueued();
    // One tick of the data pump: drains every device's queue and hands each window its
    // sub-channel's bytes of the tick.
    void tmStartTimeTimer();
    // Whether the set-up suits the chosen laboratory work; true until works bind their
    // sensors to the windows.
    bool CheckSetupComplete();
    // Tenths of a second since the measurement started.
    quint64 ElapsedTenths() const { return m_elapsedTenths; }

    // The period that the device parameters action last read or set.
    int DeviceFrequency() const { return m_deviceFrequency; }

    // --- message hub
    // The one handler of the notices posted to the application window (AppMsg numbers);
    // numbers it does not know pass untouched.
    void aeMainMessage(const AppMessageEvent &message);
    // Suspends (true) or resumes (false) every action of every window, so that no shortcut,
    // menu item or tool button runs while a sensor is busy. Suspensions nest.
    void SuspendActionLists(bool suspend);
    bool ActionListsSuspended() const { return m_suspendCount > 0; }
    // The sensors of the Y-versus-X modes (-100: none).
    int XListIndex() const { return m_xIndex; }
    int YListIndex() const { return m_yIndex; }
    void SetXYListIndexes(int x, int y);
    // Makes anew the window of a list index that closed itself to be re-created for another
    // hub sub-sensor; false when it was not re-created (the window factory implements it).
    bool RecreateWindow(int index);
    // Sensor tuning: passes "TUNING" to the sensor of a list index and waits for its result
    // byte under a cancellable progress window, `seconds` a budget. One at a time.
    void StartTuning(int index, int seconds);
    bool IsTuning() const { return !m_tuning.isNull(); }
    // The desktop session asks whether the program may end (it may, without the exit
    // question), and then tells whether it really ends or the end was cancelled.
    bool WMQueryEndSession();
    void WMEndSession(bool ending);

    // --- presentation window and main data table
    // The presentation window (null without one); setting another frees the one before and
    // gives the new one Tag -2.
    TfmPreProcess *GetPresentationWindow() const;
    void SetPresentationWindow(TfmPreProcess *window);
    // The presentation window the current work uses: the one there is, or for the
    // heat-exchange work (8) a new two-temperature window; null otherwise.
    TfmPreProcess *PresentationWindowForWork();
    // "Представление": shows the work's presentation window; enabled while Start is, a work
    // is chosen and its UsePreProcess is on.
    void acDataPreProcessExecute();
    bool acDataPreProcessUpdate() const;
    QList<TfmMeasureMDI *> PresentationSources() const override;
    bool KeepCurvesAtStart() const override;
    PresentationTable *PresentationProcess() const override;
    // The export lines of the windows merged side by side, or in the Y-versus-X modes the
    // presentation window's curves; cleared first, nothing without lists.
    void MergeWindowData(QStringList &result, const QList<QStringList> &lists) const;
    // Every measurement window's export lines, merged.
    QStringList CollectDataTable() const;
    void acMeasureTableExportExecute();
    void acMeasureTableExecute();
    // Enabled while a measurement window is open and no measurement runs.
    bool acMeasureTableExportUpdate() const;
    bool acMeasureTableUpdate() const;
    // --- measurement modes and point taking (MainFMModes.cpp)
    // Applies the mode of the mode box: point actions, windows that cannot take points by
    // hand closed, axis captions and point marks of the windows that stay.
    void cbModeChange();
    // Re-applies the mode to windows just opened, when the mode box is offered to the user.
    void ReapplyModeToNewWindows();
    void acMeasureSavePointExecute();
    void acMeasureDropPointExecute();
    void acMeasureSavePointUpdate();
    int MeasureMode() const override;
    bool TakeSavePoint(double &abscissa, quint8 index, int final) override;
    bool ContinueCurve() const override;
    QWidget *PresentationWindow() const override;
    // A processing window is open and the current work's UseAutoAdd is on.
    bool AutoAddPoints() const;
    // Y-versus-X modes (MainFMYXModes.cpp): after a window parsed a data block, the
    // presentation window gets its points by the mode in force.
    void FeedPresentation(TfmMeasureMDI *window);
    double Step() const { return m_step; }
    double Abscissa() const { return m_abscissa; }
    quint32 PendingPoints() const { return m_pendingPoints; }

Q_SIGNALS:
    // A device period was set for every device (the measurement windows take it over).
    void DevicePeriodChanged(int period);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createWidgets();
    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void createTimers();
    void applyHiddenSet();
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void tmTimeTimer();
    void tmStartupTimer();
    void stbMainResize();
    void Button1Click();
    void lvSensorsChange(QTreeWidgetItem *item, int column);
    void setSensorListEnabled(bool enabled);
    void tile(Qt::Orientation orientation);
    // Runs an action handler; an error it raises is shown the way the program shows errors.
    void guarded(const std::function<void()> &handler);
    // --- message hub
    // Runs the stop action when a measurement runs (also while the actions are suspended);
    // false when none runs.
    bool stopMeasurement();
    void distinctColumnChoosers(TfmMeasureMDI *sender);
    void measureWindowClosed(int index);
    void setDeviceFrequency(int index, int period);

    std::unique_ptr<tSettings> m_settings;
    DeviceList m_devices;
    std::unique_ptr<SensorWindows> m_sensorWindows;
    std::unique_ptr<LanguageCatalog> m_languages;
    int m_languageIndex = 0;
    int m_experimentID = -1;
    QString m_catalogueFileName;
    int m_deviceFrequency = 10000;
    int m_xIndex = -100;
    int m_yIndex = -100;
    bool m_endingSession = false;
    // --- message hub
    int m_suspendCount = 0;
    QList<QPointer<QAction>> m_suspendedActions;
    QPointer<QObject> m_tuning;
    bool m_cleanedUp = false;

    // Windows the main window owns besides its MDI children, each made when first asked for.
    QPointer<QWidget> m_presentationWindow;
    QPointer<QWidget> m_reportWindow;
    QPointer<QWidget> m_processWindow;
    std::unique_ptr<class tProcessCameraTarget> m_cameraTarget; // the processing window for the camera
    QPointer<QWidget> m_periodicWindow;

    std::map<QString, QAction *> m_actions;
    std::map<QString, QTimer *> m_timers;
    QActionGroup *m_languageGroup = nullptr;
    QMenu *miFileLanguage = nullptr;
    QToolBar *tbMain = nullptr;
    QComboBox *cbMode = nullptr;
    QMdiArea *m_mdi = nullptr;
    QSplitter *slMain = nullptr;
    QWidget *pnLeft = nullptr;
    QWidget *JvRollOut1 = nullptr;
    QPushButton *Button1 = nullptr;
    QTreeWidget *lvSensors = nullptr;
    QLabel *imExperiment = nullptr;
    QList<QLabel *> m_statusPanels;
    int m_expandedWidth = 0;

    // --- data pump
    bool updatePumpAction(const QString &name, bool devices, bool &enabled) const;
    void showElapsedTime();
    // One pass of the pump; `final`: the last pass at Stop, while the timer may be off.
    void pump(bool final);
    void stopAutoAdd();
    // Start's part for the processing table: asks whether to clear it and, with automatic
    // adding, detaches its recalculation for the run (or hides the window otherwise).
    bool startProcessTable();
    void updateProcessActions();
    std::function<void(RecordTable &)> m_savedTableHandler;
    qint64 m_startCounter = 0; // monotonic nanoseconds when the measurement started
    quint64 m_elapsedTenths = 0;
    bool m_pumpBusy = false;

    // --- hot plug
    void createUSBNotify();
    // The attach pass that an arrival or a node change scheduled.
    void tmAttachTimer();
    // Arrival and removal wait while a measurement or the periodic measurement runs.
    bool hotPlugPaused() const;
    void attachCandidates(const QString &prefix, const QList<DeviceCandidate> &candidates);
    void dropDeviceLines(int first, int count);
    TComponentUSB *m_usbNotify = nullptr;
    // The scenario editor's view of this window, registered while the window lives.
    std::unique_ptr<class tMainScenarioEditorHost> m_editorHost;
    QTimer *tmAttach = nullptr;
    bool m_attachFTDIPending = false;
    bool m_arrivalPending = false;
    // Placements of Bluetooth sensors' windows while the sensor is away, by device.
    std::map<const tDevice *, std::shared_ptr<tWindowConfig>> m_savedPlacements;

    // --- measurement modes
    void createModes();
    // A run starts: the abscissa goes back to 0 unless the curve is continued.
    void modesMeasureStarted();
    double m_step = 0;
    double m_abscissa = 0;
    quint32 m_pendingPoints = 0; // bit (list index mod 32): that window takes a point
    // --- Y-versus-X modes
    // Sets the Y-versus-X window up from the abscissa chooser; false when the mode cannot
    // be served (no plot to choose, or the chooser was cancelled).
    bool setUpYXWindow(int mode);
    // Mode 5's press: one new point on every curve at the current values.
    void storeYXPoints();
    // The current value of the sensor behind a percent curve of the Y-versus-X window, in
    // percent of that curve's range; false when the sensor has no value.
    bool curvePercent(TfmPreProcessTpl &yx, const XYLine &curve, double &percent) const;
    void dropYXPoints();
};

// The one main window, made by the start routine.
extern TfmMain *fmMain;
