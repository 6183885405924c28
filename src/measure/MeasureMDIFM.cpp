// The measurement window's form, its reply tables, the command channel and the operations
// whose base versions are short.
#include "measure/MeasureMDIFM.h"

#include "core/Exceptions.h"
#include "measure/MeasureHost.h"
#include "measure/MeasureIcons.h"
#include "measure/ProcessWindowTable.h"
#include "platform/AppMessage.h"
#include "platform/widgets/MessageBox.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <exception>

// The order matters: createControls puts actions made by createActions on the tool bars, and
// registerReplies fills the tables that OnReply dispatches through.
TfmMeasureMDI::TfmMeasureMDI(QWidget *parent) : TfmMDI(parent)
{
    setObjectName(QStringLiteral("fmMeasureMDI"));
    createActions();
    createControls();
    registerReplies();
}

TfmMeasureMDI::~TfmMeasureMDI() = default;

void TfmMeasureMDI::createActions()
{
    // Each action joins its group and the form itself. With the WidgetWithChildrenShortcut
    // context, its shortcut fires only while focus is inside this window, so two measurement
    // windows never share one key press.
    auto makeAction = [this](QActionGroup *list, const char *name, const QString &caption,
                             const QKeySequence &shortcut) {
        auto *action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        list->addAction(action);
        addAction(action);
        return action;
    };
    alTools = new QActionGroup(this);
    alTools->setObjectName(QStringLiteral("alTools"));
    // The groups only collect actions. Without exclusion, the two checkable X-axis switches toggle
    // independently of each other.
    alTools->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    acToolsTable = makeAction(alTools, "acToolsTable", QStringLiteral("Таблица..."),
                              QKeySequence(QStringLiteral("Alt+T")));
    acToolsExport = makeAction(alTools, "acToolsExport", QStringLiteral("Экспорт..."),
                               QKeySequence(QStringLiteral("Alt+E")));
    acToolsFreq = makeAction(alTools, "acToolsFreq", QStringLiteral("Частота опроса..."),
                             QKeySequence(QStringLiteral("Alt+F")));
    acToolsImage =
        makeAction(alTools, "acToolsImage", QStringLiteral("Сохранить изображение...."), QKeySequence());
    acCorrector = makeAction(alTools, "acCorrector", QStringLiteral("Параметры..."),
                             QKeySequence(QStringLiteral("Ctrl+Alt+Y")));
    acParams = makeAction(alTools, "acParams", QStringLiteral("Параметры..."),
                          QKeySequence(QStringLiteral("Ctrl+Alt+P")));
    acSetNumber = makeAction(alTools, "acSetNumber", QString(), QKeySequence(QStringLiteral("Ctrl+Alt+N")));
    // Every action handler runs through Guarded. An exception from the operation is then reported
    // or, for EAbort, dropped, instead of leaving the Qt signal call.
    connect(acCorrector, &QAction::triggered, this, [this] { Guarded([this] { acCorrectorExecute(); }); });
    connect(acParams, &QAction::triggered, this, [this] { Guarded([this] { acParamsExecute(); }); });
    connect(acSetNumber, &QAction::triggered, this, [this] { Guarded([this] { acSetNumberExecute(); }); });

    alXAxis = new QActionGroup(this);
    alXAxis->setObjectName(QStringLiteral("alXAxis"));
    alXAxis->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    acFixMinX = makeAction(alXAxis, "acFixMinX", QStringLiteral("Автоминимум по X"), QKeySequence());
    acFixMaxX = makeAction(alXAxis, "acFixMaxX", QStringLiteral("Автомаксимум по X"), QKeySequence());
    acChangeXLimits = makeAction(alXAxis, "acChangeXLimits", QStringLiteral("Ось X"),
                                 QKeySequence(QStringLiteral("Alt+X")));
    acFixMinX->setCheckable(true);
    acFixMaxX->setCheckable(true);

    // Only these seven actions get an icon, and their tool tip repeats their caption. acCorrector,
    // acParams and acSetNumber get neither here; they are reached through the shortcuts the form
    // carries.
    const std::pair<QAction *, const char *> images[] = {
        {acToolsFreq, "period"},   {acToolsExport, "export"}, {acToolsTable, "table"},
        {acToolsImage, "picture"}, {acFixMinX, "autoMinX"},   {acChangeXLimits, "limitsX"},
        {acFixMaxX, "autoMaxX"}};
    for (const auto &[action, image] : images) {
        action->setIcon(MeasureIcon(QString::fromLatin1(image)));
        action->setToolTip(action->text());
    }

    connect(acToolsTable, &QAction::triggered, this, [this] { Guarded([this] { acToolsTableExecute(); }); });
    connect(acToolsExport, &QAction::triggered, this,
            [this] { Guarded([this] { acToolsExportExecute(); }); });
    connect(acToolsFreq, &QAction::triggered, this, [this] { Guarded([this] { acToolsFreqExecute(); }); });
    connect(acToolsImage, &QAction::triggered, this, [this] { Guarded([this] { acToolsImageExecute(); }); });
    connect(acFixMinX, &QAction::triggered, this, [this] { Guarded([this] { acFixMinXExecute(); }); });
    connect(acFixMaxX, &QAction::triggered, this, [this] { Guarded([this] { acFixMaxXExecute(); }); });
    connect(acChangeXLimits, &QAction::triggered, this,
            [this] { Guarded([this] { acChangeXLimitsExecute(); }); });
}

void TfmMeasureMDI::createControls()
{
    // The tool bar shows the actions in the order they are added: period, export, table, picture.
    tbMDI->addAction(acToolsFreq);
    tbMDI->addAction(acToolsExport);
    tbMDI->addAction(acToolsTable);
    tbMDI->addAction(acToolsImage);

    tbXAxis = new QToolBar(cbMDI);
    tbXAxis->setObjectName(QStringLiteral("tbXAxis"));
    tbXAxis->setIconSize(QSize(16, 16));
    tbXAxis->addAction(acFixMinX);
    tbXAxis->addAction(acChangeXLimits);
    tbXAxis->addAction(acFixMaxX);
    AddToControlBar(tbXAxis);

    tbYAxis = new QToolBar(cbMDI);
    tbYAxis->setObjectName(QStringLiteral("tbYAxis"));
    tbYAxis->setIconSize(QSize(16, 16));
    // The Y-axis bar and the controls below are added to the control bar already hidden. A window
    // that needs one only has to show it.
    tbYAxis->hide();
    AddToControlBar(tbYAxis);

    cbChoose = new QComboBox(cbMDI);
    cbChoose->setObjectName(QStringLiteral("cbChoose"));
    cbChoose->hide();
    AddToControlBar(cbChoose);

    chMode = new QCheckBox(QStringLiteral("По точкам"), cbMDI);
    chMode->setObjectName(QStringLiteral("chMode"));
    // Point mode starts switched on, so the first click turns it off and chModeClick posts 0.
    chMode->setChecked(true);
    chMode->hide();
    AddToControlBar(chMode);

    cbMultiSensor = new QComboBox(cbMDI);
    cbMultiSensor->setObjectName(QStringLiteral("cbMultiSensor"));
    cbMultiSensor->hide();
    AddToControlBar(cbMultiSensor);

    // The averaging count starts at "1", and the field is capped at 40 pixels wide.
    edAVG = new QLineEdit(QStringLiteral("1"), cbMDI);
    edAVG->setObjectName(QStringLiteral("edAVG"));
    edAVG->setMaximumWidth(40);
    edAVG->hide();
    AddToControlBar(edAVG);

    chAVG = new QCheckBox(cbMDI);
    chAVG->setObjectName(QStringLiteral("chAVG"));
    chAVG->hide();
    AddToControlBar(chAVG);

    // Commands go out on the user's choices only: programmatic changes of these controls
    // while a window is set up send nothing.
    connect(cbChoose, &QComboBox::activated, this, [this] { cbChooseChange(); });
    connect(chMode, &QCheckBox::clicked, this, [this] { chModeClick(); });
    connect(cbMultiSensor, &QComboBox::activated, this, [this] { cbMultiSensorChange(); });

    // The client area is added before the status panel and gets stretch 1. It therefore takes all
    // spare height, and the status line stays at the bottom.
    m_clientLayout = new QVBoxLayout;
    m_clientLayout->setContentsMargins(0, 0, 0, 0);
    FormLayout()->addLayout(m_clientLayout, 1);

    pnStatusBar = new QWidget(this);
    pnStatusBar->setObjectName(QStringLiteral("pnStatusBar"));
    auto *statusLayout = new QHBoxLayout(pnStatusBar);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    stbData = new QStatusBar(pnStatusBar);
    stbData->setObjectName(QStringLiteral("stbData"));
    stbData->setSizeGripEnabled(false);
    // With stretch 1 the label fills the status bar. StatusText and SetStatusText read and write
    // this label, not the status bar's temporary message.
    m_statusText = new QLabel(stbData);
    m_statusText->setObjectName(QStringLiteral("stbDataText"));
    stbData->addWidget(m_statusText, 1);
    statusLayout->addWidget(stbData);
    FormLayout()->addWidget(pnStatusBar);
}

void TfmMeasureMDI::registerReplies()
{
    // Each entry calls the virtual operation, so a subclass's override runs.
    using Handler = void (TfmMeasureMDI::*)(const QString &, const QString &, bool &);
    // bind turns a member-function pointer into a callable with the table's signature, capturing
    // this so the entry works on this window.
    auto bind = [this](Handler handler) {
        return [this, handler](const QString &command, const QString &reply, bool &handled) {
            (this->*handler)(command, reply, handled);
        };
    };
    // exact enters a handler under the whole command text, and key enters it under the command's
    // key. For example, "FREQ=?" has its own entry for OnGetFreq, while the "FREQ=" a period is
    // sent with reaches OnSetFreq.
    auto exact = [&](const char *command, Handler handler) {
        ExactReplies.Add(QString::fromLatin1(command), bind(handler));
    };
    auto key = [&](const char *command, Handler handler) {
        PrefixReplies.Add(QString::fromLatin1(command), bind(handler));
    };

    exact("MIN_VALUE=?", &TfmMeasureMDI::OnGetMinValue);
    exact("MAX_VALUE=?", &TfmMeasureMDI::OnGetMaxValue);
    exact("MIN_FREQ=?", &TfmMeasureMDI::OnGetMinFreq);
    exact("MAX_FREQ=?", &TfmMeasureMDI::OnGetMaxFreq);
    exact("FREQ=?", &TfmMeasureMDI::OnGetFreq);
    key("FREQ", &TfmMeasureMDI::OnSetFreq);
    // These queries all share OnGetParam, which receives the command text and so can tell which
    // value was asked for.
    for (const char *query :
         {"NOISE=?", "MATERIAL=?", "CORRECTOR_10=?", "CORRECTOR_20=?", "CORRECTOR_50=?", "CORRECTOR_100=?",
          "CALIBR=?", "CORRECTOR_1=?", "CORRECTOR_2=?", "CORRECTOR_5=?", "ID=?", "GAIN_ST1=?", "GAIN_ST2=?",
          "OUT_OFFSET=?", "FILTER=?", "PRECISION=?"})
        exact(query, &TfmMeasureMDI::OnGetParam);
    exact("PARAM_COUNT", &TfmMeasureMDI::OnGetParamCount);
    key("PARAM", &TfmMeasureMDI::OnGetParamName);
    for (const char *query : {"SECTORS=?", "MAXIMUM=?", "ZERO=?", "SLOPE=?"})
        exact(query, &TfmMeasureMDI::OnGetParam);
    exact("CAPTION=?", &TfmMeasureMDI::OnGetCaption);
    exact("UNITS=?", &TfmMeasureMDI::OnGetUnits);
    for (const char *query : {"SRC_ID=?", "SRC_CH=?", "RECV_PACKETS=?", "LOST_PACKETS=?"})
        exact(query, &TfmMeasureMDI::OnGetParam);
    exact("HARDWARE_SENSORS_COUNT=?", &TfmMeasureMDI::OnGetHardwareSensorsCount);
    key("HARDWARE_SENSOR", &TfmMeasureMDI::OnGetHardwareSensor);
    exact("ACTIVE_HARDWARE_SENSOR=?", &TfmMeasureMDI::OnGetActiveHardwareSensor);
    // ACTIVE_HARDWARE_SENSOR appears twice. The "=?" query goes to the getter, and a command such
    // as "ACTIVE_HARDWARE_SENSOR=1", which cbMultiSensorChange sends, goes to the setter.
    key("ACTIVE_HARDWARE_SENSOR", &TfmMeasureMDI::OnSetActiveHardwareSensor);
}

void TfmMeasureMDI::SendCommand(const QString &command, int replySize)
{
    MeasureHost *host = MeasureHost::Get();
    if (!host)
        return;
    // A handler's error ends its dispatch; the sender goes on with its next step.
    Guarded([&] { host->RelayCommand(*this, command, replySize); });
}

// EAbort ends an operation silently. Any other std::exception is shown with its what() text read
// as UTF-8. Exceptions of other types are not caught here.
void TfmMeasureMDI::Guarded(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        ShowError(this, QString::fromUtf8(e.what()));
    }
}

void TfmMeasureMDI::OnReply(const QString &command, const QString &reply, bool showErrors)
{
    // The dispatcher is given whether to show errors, whether a configurator dialog is open, and
    // errorBox as the way to ask the user.
    Replies.Dispatch(command, reply, showErrors, Configurator != nullptr,
                     [this](const QString &text) { return errorBox(text); });
}

bool TfmMeasureMDI::errorBox(const QString &text)
{
    // Returns true only when the user presses Ok; Cancel or closing the box gives false.
    return ShowMessage(this, text, Caption::Error, QMessageBox::Critical,
                       QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void TfmMeasureMDI::ParseData(const QByteArray &) {}

// A new run starts without the previous run's zoom steps or kept point indexes. The two choosers
// are disabled during measuring, so the user cannot switch the column or the hub sub-sensor
// mid-run.
void TfmMeasureMDI::StartMeasure()
{
    ZoomHistory.Clear();
    ChosenPoints.clear();
    cbChoose->setEnabled(false);
    cbMultiSensor->setEnabled(false);
}

void TfmMeasureMDI::StopMeasure()
{
    // Re-enables the choosers that StartMeasure disabled.
    cbChoose->setEnabled(true);
    cbMultiSensor->setEnabled(true);
}

// ExperimentBound, OnUnusedInExperiment, ParseData and the sync operations do nothing in the base;
// overrides supply their behaviour.
void TfmMeasureMDI::ExperimentBound() {}

void TfmMeasureMDI::OnUnusedInExperiment() {}

bool TfmMeasureMDI::IsReady()
{
    // ReadyState starts at 1, so the base window counts as ready; 0 or a negative value makes it
    // not ready.
    return ReadyState > 0;
}

void TfmMeasureMDI::SyncStaticMarker(LineMarker *) {}

void TfmMeasureMDI::SyncLineMarker(LineMarker *) {}

void TfmMeasureMDI::SendPointOnSync() {}

void TfmMeasureMDI::SetSerial(const QString &serial)
{
    Serial = serial;
}

QString TfmMeasureMDI::GetSerial()
{
    return Serial;
}

// The base has no current value. It sets value to 0 and returns false, so callers must check the
// result before using value.
bool TfmMeasureMDI::GetCurrentValue(int, double &value)
{
    value = 0;
    return false;
}

void TfmMeasureMDI::AddData(const std::vector<double> &, quint8) {}

void TfmMeasureMDI::GetDataAsText(QStringList &) {}

// Only stores the limits; no axis is changed here.
void TfmMeasureMDI::SetXRange(double min, double max)
{
    MinX = min;
    MaxX = max;
}

void TfmMeasureMDI::SetDeviceDate(const QString &date)
{
    DeviceDate = date;
    // One '.' anywhere in the text sets DottedDate, and a text without one clears it.
    DottedDate = date.contains(QLatin1Char('.'));
}

QString TfmMeasureMDI::StatusText() const
{
    return m_statusText->text();
}

void TfmMeasureMDI::SetStatusText(const QString &text)
{
    m_statusText->setText(text);
}

void TfmMeasureMDI::acFixMinXExecute()
{
    // A checkable action emits triggered after it toggles, so isChecked already gives the new
    // state the user chose.
    AutoXMin = acFixMinX->isChecked();
}

void TfmMeasureMDI::acFixMaxXExecute()
{
    AutoXMax = acFixMaxX->isChecked();
}

void TfmMeasureMDI::cbChooseChange()
{
    // The window's Tag identifies the sender; this message carries 0 as its value.
    PostAppMessage(AppMsg::DistinctColumnChoosers, Tag, 0);
}

void TfmMeasureMDI::chModeClick()
{
    // The message carries 1 for point mode and 0 otherwise.
    PostAppMessage(AppMsg::CopyPointMode, Tag, chMode->isChecked() ? 1 : 0);
}

void TfmMeasureMDI::cbMultiSensorChange()
{
    // The combo index is the sub-sensor number: choosing the third entry sends
    // "ACTIVE_HARDWARE_SENSOR=2". replySize 0 expects only an acknowledgement.
    SendCommand(QStringLiteral("ACTIVE_HARDWARE_SENSOR=") + QString::number(cbMultiSensor->currentIndex()),
                0);
}

void TfmMeasureMDI::FormDestroy()
{
    // Saving runs under Guarded, so an error while saving is shown instead of escaping from the
    // form's teardown.
    Guarded([this] { SaveSettings(); });
}

void TfmMeasureMDI::showEvent(QShowEvent *event)
{
    TfmMDI::showEvent(event);
    // cbMDIDblClick runs every time the window is shown, after the base handling.
    cbMDIDblClick();
}

namespace
{

// The window's MDI frame when it has one, else the window itself.
QWidget *placedWidget(QWidget *form)
{
    // inherits compares class names through the meta-object, so a QMdiSubWindow or any subclass of
    // it counts as the frame.
    QWidget *parent = form->parentWidget();
    return parent && parent->inherits("QMdiSubWindow") ? parent : form;
}

// Minimised, maximised or full screen; whether the window is active is no part of it.
Qt::WindowStates placementState(Qt::WindowStates states)
{
    // For example, Maximized|Active becomes Maximized, and Active alone becomes WindowNoState.
    return states & ~Qt::WindowActive;
}

} // namespace

// A null form gives the default placement: all zeros and WindowNoState.
tWindowConfig GetFormPlacement(QWidget *form)
{
    tWindowConfig config;
    if (!form)
        return config;
    QWidget *frame = placedWidget(form);
    // geometry() is relative to the frame's parent, the MDI area for a sub-window. For a top-level
    // window it leaves out the native decorations.
    const QRect r = frame->geometry();
    config.Left = r.left();
    config.Top = r.top();
    config.Height = r.height();
    config.Width = r.width();
    config.State = placementState(frame->windowState());
    return config;
}

void SetFormPlacement(QWidget *form, const tWindowConfig &config)
{
    if (!form)
        return;
    QWidget *frame = placedWidget(form);
    // The position and size are those of the normal state; a minimised or maximised frame
    // goes back to it first, and takes the wanted state afterwards.
    const Qt::WindowStates active = frame->windowState() & Qt::WindowActive;
    // Clearing the state keeps only the WindowActive bit, so restoring a frame's normal state does
    // not change whether it is active.
    if (placementState(frame->windowState()) != Qt::WindowNoState)
        frame->setWindowState(active);
    // The rectangle is applied while the frame is in its normal state, so it becomes the geometry
    // the frame returns to later.
    frame->setGeometry(config.Left, config.Top, config.Width, config.Height);
    const Qt::WindowStates wanted = placementState(config.State);
    // For example, a stored Maximized state first sets the normal rectangle and then maximises
    // with the active bit kept. Restoring the window afterwards brings back the stored rectangle.
    if (wanted != Qt::WindowNoState)
        frame->setWindowState(wanted | active);
}
