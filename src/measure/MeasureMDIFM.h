#pragma once
// The base of every sensor window: the link to its sensor (commands through the main
// window, replies through the window's handler tables), the X range with its automatic
// limits and zoom history, the sampling period, the per-sensor settings section, the
// binding to a laboratory work, and the export, table and picture tools. The stream bases
// and the model windows override its virtual operations.
#include "catalogue/ExperimentWindows.h"
#include "catalogue/MySensor.h"
#include "measure/AxisFit.h"
#include "measure/MDIFM.h"
#include "measure/ReplyDispatcher.h"

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class IniFile;
class LineMarker;
class PlotAxis;
class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolBar;
class TfmCorrector;
class tProcessWindowTable;
class XYLine;

class TfmMeasureMDI : public TfmMDI, public tExperimentSensorWindow
{
    Q_OBJECT
public:
    explicit TfmMeasureMDI(QWidget *parent = nullptr);
    ~TfmMeasureMDI() override;

    // --- State --------------------------------------------------------------------------
    TfmCorrector *Configurator = nullptr; // the configurator dialog while one is open
    bool ReopenRequested = false;         // closed itself to be made anew for another sub-sensor
    bool DottedDate = false;              // the device's date text contains "."
    QString DeviceDate;
    std::vector<int> ChosenPoints; // point indexes kept while there is no processing window
    int Period = 100;              // sampling period, microseconds
    int MaxPeriod = 100000;        // longest period the sensor accepts
    int MinPeriod = 100;           // shortest period the sensor accepts
    bool AutoXMin = false;         // checked state of acFixMinX
    bool AutoXMax = false;         // checked state of acFixMaxX
    double MinX = 0;
    double MaxX = 20;
    int ReadyState = 1; // IsReady answers ReadyState > 0
    QString ModelCode;
    QString FormatX = QStringLiteral("0.0###");
    QString FormatY = QStringLiteral("0.###");
    QString ValueCaption; // reply to "CAPTION=?"
    QString Units;        // reply to "UNITS=?"
    ReplyDispatcher Replies;
    TReplyMap &ExactReplies = Replies.ExactReplies;   // handlers keyed by the whole command
    TReplyMap &PrefixReplies = Replies.PrefixReplies; // handlers keyed by the command's key
    AxisZoomHistory ZoomHistory;
    QString SensorCode; // code of the work's sensor record the window is bound to
    QString Serial;     // device serial number; suffix of the settings section

    // --- Components ---------------------------------------------------------------------
    QToolBar *tbXAxis = nullptr;
    QToolBar *tbYAxis = nullptr;
    QComboBox *cbChoose = nullptr;      // processing-table column chooser, hidden
    QCheckBox *chMode = nullptr;        // "По точкам", hidden
    QComboBox *cbMultiSensor = nullptr; // hub sub-sensor chooser, hidden
    QLineEdit *edAVG = nullptr;         // averaging count, hidden (the decimal-stream base shows it)
    QCheckBox *chAVG = nullptr;
    QWidget *pnStatusBar = nullptr;
    QStatusBar *stbData = nullptr;

    QActionGroup *alTools = nullptr;
    QAction *acToolsTable = nullptr;
    QAction *acToolsExport = nullptr;
    QAction *acToolsFreq = nullptr;
    QAction *acToolsImage = nullptr;
    QAction *acCorrector = nullptr;
    QAction *acParams = nullptr;
    QAction *acSetNumber = nullptr;
    QActionGroup *alXAxis = nullptr;
    QAction *acFixMinX = nullptr;
    QAction *acFixMaxX = nullptr;
    QAction *acChangeXLimits = nullptr;
    // Save dialogs of the text export and the picture, made on first use.
    QFileDialog *sdData = nullptr;
    QFileDialog *sdPicture = nullptr;

    // --- Virtual operations, in slot order ----------------------------------------------
    virtual void OnGetParam(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetHardwareSensorsCount(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetHardwareSensor(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetActiveHardwareSensor(const QString &command, const QString &reply, bool &handled);
    virtual void OnSetActiveHardwareSensor(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetParamCount(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetParamName(const QString &command, const QString &reply, bool &handled);
    // One block of this window's sub-channel bytes per pump tick; the base does nothing.
    virtual void ParseData(const QByteArray &bytes);
    // Queries the sensor, reads the settings section and sends the period.
    virtual void Init();
    // Writes Freq, MinX and DeltaX into the settings section (only with the switch
    // "SAVE_SENSOR_SETTINGS").
    virtual void SaveSettings();
    virtual void StartMeasure();
    virtual void StopMeasure();
    // The relay's reply to a command this window sent, before SendCommand returns.
    virtual void OnReply(const QString &command, const QString &reply, bool showErrors);
    void InitExperiment(const tMySensor &sensor) override;
    virtual void ExperimentBound();
    virtual void OnUnusedInExperiment();
    virtual void UnbindSensor();
    bool AcceptsSensor(const tMySensor &sensor) const override;
    // Returns the entry the window takes (the record or its first matching alternative)
    // and keeps the record's own code as SensorCode.
    virtual tMySensor BindSensor(const tMySensor &sensor);
    void SaveExperiment(IniFile &ini, const QString &section) override;
    virtual bool IsReady();
    virtual void SyncStaticMarker(LineMarker *marker);
    virtual void SyncLineMarker(LineMarker *marker);
    virtual void SendPointOnSync();
    virtual void FillTableChooser();
    // The processing table's fields for a prefix: the column chosen in cbChoose (its
    // abscissa or amplitude column for those prefixes) while the chooser shows, else every
    // field whose name begins with the prefix.
    void CollectTableFields(QStringList *fields, const QString &prefix, bool mapToTime) override;
    virtual void ResetTableChooser();
    virtual void SetSerial(const QString &serial);
    virtual QString GetSerial();
    virtual bool GetCurrentValue(int channel, double &value);
    virtual void AddData(const std::vector<double> &values, quint8 channel);
    // Appends the data as lines: tab-separated captions, then one line per point.
    virtual void GetDataAsText(QStringList &lines);
    virtual void SetXRange(double min, double max);
    virtual void FitXAxis(XYLine *series, double x);
    // Keeps a new value y of the series in view on its Y axis (FitYAxisRange), for the
    // window's automatic-limit switches and stored Y span.
    void FitYAxisTo(XYLine *series, double y, bool autoMin, bool autoMax, double span);
    virtual void OnGetMinValue(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetMaxValue(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetMinFreq(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetMaxFreq(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetFreq(const QString &command, const QString &reply, bool &handled);
    virtual void OnSetFreq(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetCaption(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetUnits(const QString &command, const QString &reply, bool &handled);

    // --- Other operations ---------------------------------------------------------------
    // Sends a command to the window's sensor through the main window; its reply has been
    // dispatched when this returns. replySize: 0 acknowledgement only, n a length byte and
    // n bytes, -1 a length byte and as many bytes as it says. No host or no device: nothing
    // happens. An error raised by a handler is shown and ends that dispatch.
    void SendCommand(const QString &command, int replySize);
    // Runs an operation of the window and shows its error the way the program reports
    // errors; the handlers of actions and controls run through it.
    void Guarded(const std::function<void()> &operation);
    QString GetModelCode() const override { return ModelCode; }
    bool IsReopenRequested() const { return ReopenRequested; }
    // Stores the device's date text; DottedDate tells whether it contains ".".
    void SetDeviceDate(const QString &date);
    // Writes the point marked by lineMarker (or the range between the two markers, or a
    // column of points, as the processing table's mode says) into the sensor's columns
    // of the processing table; with no processing window the point index is kept in
    // ChosenPoints. Point buttons pass showTable true; the automatic path passes false.
    void SendPointToTable(TfmMeasureMDI *sender, LineMarker *lineMarker, LineMarker *staticMarker, XYLine *line,
                          bool showTable, LineMarker *hLineMarker = nullptr, LineMarker *hStaticMarker = nullptr);
    // The automatic transfer of a new point: SendPointToTable without level markers and
    // without showing the table, while the processing table is set aside: its views stay
    // quiet and its cursor is on the last row, so that a point never fills the row the user
    // happens to have selected. Afterwards, also when the transfer fails, the cursor is back
    // on the user's row and the views are redrawn.
    void SendAutoPoint(LineMarker *lineMarker, LineMarker *staticMarker, XYLine *line);
    PlotAxis *XAxisOf(XYLine *series) const;
    PlotAxis *YAxisOf(XYLine *series) const;
    void PushAxisRange(PlotAxis *axis);
    void PopAxisRange(PlotAxis *axis);
    // Tells the other windows that a marker moved (see MarkerMovedEvent).
    void BroadcastMarker(LineMarker *marker);
    // The settings section of the window: its caption from the fifth character on, "_"
    // and the serial number.
    QString SettingsSection() const;
    // The text of the status line.
    QString StatusText() const;
    void SetStatusText(const QString &text);

    // --- Handlers of actions and controls (user actions only) ---------------------------
    void acToolsFreqExecute();
    void acToolsExportExecute();
    void acToolsTableExecute();
    void acToolsImageExecute();
    void acFixMinXExecute();
    void acFixMaxXExecute();
    void acChangeXLimitsExecute();
    void cbChooseChange();
    void chModeClick();
    void cbMultiSensorChange();
    // The configurator with the fixed key list (Ctrl+Alt+Y), with the list the sensor
    // names (Ctrl+Alt+P), and the serial number of the device (Ctrl+Alt+N).
    void acCorrectorExecute();
    void acParamsExecute();
    void acSetNumberExecute();
    // The keys of the fixed list, in the order they are asked.
    static const QStringList &ConfiguratorKeys();

protected:
    // The processing window's table, through the main window; null while there is none.
    ProcessTableView *ProcessTable() const override;
    // Area between the tool-bar area and the status line for the window's plots.
    QVBoxLayout *ClientLayout() const { return m_clientLayout; }
    // Sends a period: the three gate-sensor models through the main window's frequency
    // request (the period is taken at once), every other model by "FREQ=" (taken when the
    // sensor acknowledges it, by OnSetFreq).
    void SendPeriod(int period);
    void FormDestroy() override;
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void createActions();
    void registerReplies();
    // The left axis caption of the window's only plot: ValueCaption, then ", " and Units.
    void ApplyValueAxisCaption();
    bool errorBox(const QString &text);
    QFileDialog *SaveDialog(QFileDialog *&dialog, const char *name, const QString &filter,
                            const QString &suffix);

    QVBoxLayout *m_clientLayout = nullptr;
    QLabel *m_statusText = nullptr;
    std::unique_ptr<tProcessWindowTable> m_processTable;
};

// Waits between two writes of the sensor's own parameters; tests put their own in place.
// An empty function goes back to sleeping the given milliseconds.
using ConfiguratorDelay = std::function<void(int ms)>;
void SetConfiguratorDelay(ConfiguratorDelay delay);

// Placement of a window: left, top, height, width and window state, in this order. The
// main window keeps it for a Bluetooth sensor's window while the sensor is away.
struct tWindowConfig {
    int Left = 0;
    int Top = 0;
    int Height = 0;
    int Width = 0;
    Qt::WindowStates State = Qt::WindowNoState;
    bool operator==(const tWindowConfig &) const = default;
};
// Of the window's MDI frame when it has one, else of the window.
tWindowConfig GetFormPlacement(QWidget *form);
void SetFormPlacement(QWidget *form, const tWindowConfig &config);
