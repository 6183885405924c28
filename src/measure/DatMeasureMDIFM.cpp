/*
 * Builds the decimal-stream window's Y-axis actions and big-readout button, then runs its data
 * path: ParseData turns each stream block into per-channel values, forwards log lines and unplug
 * events, and hands each non-empty channel to AddData. Init reads the Y range and averaging
 * settings from the program's .ini section, and SaveSettings writes them back only under the
 * SAVE_SENSOR_SETTINGS switch. InitExperiment and SaveExperiment carry the range and the averaging
 * count in a work's scenario. StartMeasure checks the averaging count before the base starts, then
 * resets the averaging state and the parser.
 */
#include "measure/DatMeasureMDIFM.h"

#include "catalogue/NameValueList.h"
#include "core/AppParams.h"
#include "core/Exceptions.h"
#include "core/Functions.h"
#include "core/LogFile.h"
#include "core/Settings.h"
#include "measure/DataFM.h"
#include "measure/LimitsFM.h"
#include "platform/AppMessage.h"
#include "platform/IniFile.h"
#include "platform/NumberFormat.h"
#include "platform/ProgramPath.h"
#include "platform/plot/XYPlot.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <optional>

namespace
{

// Returns empty when the setting is not a decimal integer, so each caller falls back to the
// window's current value instead of taking zero.
std::optional<int> intSetting(const tSettings &settings, const QString &name)
{
    int value = 0;
    if (!ParseDecimalInt(settings.GetSettingByName(name), &value))
        return std::nullopt;
    return value;
}

// Drops the fraction toward zero (99.7 gives 99, -2.5 gives -2); NaN and infinity give 0, so a
// broken range never reaches the int conversion or the saved settings.
int truncated(double value)
{
    return std::isfinite(value) ? int(std::trunc(value)) : 0;
}

// The image of the status-bar button that opens the big readout: a small dark display with
// one large digit, so the button reads as "show the value big" without a caption.
QIcon readoutIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    painter.setBrush(QColor(0x20, 0x30, 0x20));
    // The half-pixel offsets put the 1-pixel outline on pixel centres, so antialiasing keeps it
    // crisp.
    painter.drawRoundedRect(QRectF(0.5, 1.5, 15, 13), 2, 2);
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x60, 0xE0, 0x60));
    painter.drawText(QRect(0, 1, 16, 14), Qt::AlignCenter, QStringLiteral("8"));
    return QIcon(pixmap);
}

} // namespace

TfmDatMeasureMDI::TfmDatMeasureMDI(QWidget *parent) : TfmMeasureMDI(parent)
{
    // Each action joins alYAxis and the window itself. WidgetWithChildrenShortcut keeps Alt+Y
    // local to this window, so several open measurement windows do not compete for it.
    auto makeAction = [this](const char *name, const QString &caption, const QString &hint) {
        auto *action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        alYAxis->addAction(action);
        addAction(action);
        return action;
    };
    // Must exist before the first makeAction call, because the lambda reads alYAxis when it runs,
    // not when it is made.
    alYAxis = new QActionGroup(this);
    alYAxis->setObjectName(QStringLiteral("alYAxis"));
    // With no exclusion, the two auto-limit actions toggle independently of each other, and the
    // limits action stays uncheckable.
    alYAxis->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    acFixMinY = makeAction("acFixMinY", QStringLiteral("Автоминимум по Y"),
                           QStringLiteral("Фиксирует на экране минимум  графика вдоль оси Y"));
    acChangeYLimits = makeAction("acChangeYLimits", QStringLiteral("Ось Y"),
                                 QStringLiteral("Устанавливает пределы вдоль оси Y"));
    acChangeYLimits->setShortcut(QKeySequence(QStringLiteral("Alt+Y")));
    acFixMaxY = makeAction("acFixMaxY", QStringLiteral("Автомаксимум по Y"),
                           QStringLiteral("Фиксирует на экране максимум графика вдоль оси Y"));
    acFixMinY->setCheckable(true);
    acFixMaxY->setCheckable(true);
    tbYAxis->addAction(acFixMinY);
    tbYAxis->addAction(acChangeYLimits);
    tbYAxis->addAction(acFixMaxY);
    tbYAxis->show();
    // The two checkable actions only copy their checked state into AutoMinY or AutoMaxY, which
    // FitYAxis passes on.
    connect(acFixMinY, &QAction::triggered, this, [this] { Guarded([this] { acFixMinYExecute(); }); });
    connect(acFixMaxY, &QAction::triggered, this, [this] { Guarded([this] { acFixMaxYExecute(); }); });
    connect(acChangeYLimits, &QAction::triggered, this,
            [this] { Guarded([this] { acChangeYLimitsExecute(); }); });

    // The averaging count is always visible. The checkbox stays hidden but keeps its checked state
    // for the settings file.
    edAVG->show();
    chAVG->setText(QStringLiteral("Усреднение"));
    chAVG->setChecked(true);
    chAVG->hide();

    sbShow = new QToolButton(pnStatusBar);
    sbShow->setObjectName(QStringLiteral("sbShow"));
    sbShow->setAutoRaise(true);
    sbShow->setIcon(readoutIcon());
    // Inserted at index 0 so the readout button sits at the left end of the status bar. The cast
    // relies on pnStatusBar having a QHBoxLayout.
    static_cast<QHBoxLayout *>(pnStatusBar->layout())->insertWidget(0, sbShow);
    connect(sbShow, &QToolButton::clicked, this, [this] { Guarded([this] { sbShowClick(); }); });
}

TfmDatMeasureMDI::~TfmDatMeasureMDI()
{
    // The readout is a Qt child of this window. Deleting it here takes it off the child list, so
    // the QWidget destructor does not destroy it a second time.
    delete ReadoutWindow;
    ReadoutWindow = nullptr;
}

void TfmDatMeasureMDI::SetXRange(double min, double max)
{
    // RangePlot gets MinX and MaxX as the base stored them, not the raw arguments.
    TfmMeasureMDI::SetXRange(min, max);
    if (RangePlot)
        RangePlot->BottomAxis()->SetMinMax(MinX, MaxX);
}

void TfmDatMeasureMDI::SetYRange(double min, double max)
{
    // Unlike SetXRange this calls no base method, because the Y range is kept only in this class.
    MinY = min;
    MaxY = max;
    if (RangePlot)
        RangePlot->LeftAxis()->SetMinMax(MinY, MaxY);
}

void TfmDatMeasureMDI::TakeLimitReply(const QString &reply, bool isMax)
{
    (isMax ? MaxY : MinY) = StrToFloatLocal(FixDecimalSeparator(reply.trimmed()));
    // Passing both stored limits re-applies the untouched one too, so an override of SetYRange
    // always receives a full range.
    SetYRange(MinY, MaxY);
}

void TfmDatMeasureMDI::FitYAxis(XYLine *series, double y)
{
    // The current span is passed with the auto flags (100 for the default 0..100 range);
    // FitYAxisTo decides what moves.
    FitYAxisTo(series, y, AutoMinY, AutoMaxY, MaxY - MinY);
}

void TfmDatMeasureMDI::UpdateReadout()
{
    if (ReadoutWindow && ReadoutWindow->isVisible())
        ReadoutWindow->lbData->setText(StatusText().replace(QLatin1Char('\t'), QStringLiteral("\r\n")));
}

void TfmDatMeasureMDI::ParseData(const QByteArray &bytes)
{
    // The output block is reused, so it is cleared first to keep the previous block's values from
    // being added again. The parser's own state carries over between blocks.
    m_block.Clear();
    m_parser.Parse(bytes, m_block);
    for (const QString &line : m_block.logLines)
        LogToProgramLog(line);
    // One message is posted per unplug the parser reported, so two unplugs in one block post two
    // messages.
    for (int i = 0; i < m_block.unplugged; ++i)
        PostAppMessage(AppMsg::SensorUnplugged, Tag, 0);

    // Up to four lines repaint once for the whole block.
    QList<XYLine *> lines = findChildren<XYLine *>();
    // Above four lines nothing is locked, and each AddData call may repaint its line on its own.
    const bool hold = lines.size() <= 4;
    if (hold)
        for (XYLine *line : lines)
            line->SetLockInvalidate(true);
    // Channels are fed in ascending index order; a channel with no numbers in this block gets no
    // AddData call.
    for (int channel = 0; channel < PackedDecimalParser::Output::ChannelCount; ++channel)
        if (!m_block.channels[size_t(channel)].empty())
            AddData(m_block.channels[size_t(channel)], quint8(channel));
    // Unlocking lets each line repaint once with all of the block's points.
    if (hold)
        for (XYLine *line : lines)
            line->SetLockInvalidate(false);
    // repaint() draws at once rather than queueing, so the status bar is current before the
    // readout copies the status text.
    stbData->repaint();
    UpdateReadout();
}

void TfmDatMeasureMDI::Init()
{
    LogToProgramLog("TfmDatMeasureMDI::Init Start");
    TfmMeasureMDI::Init();
    // Keeps sbShow above the other status-bar widgets after the base Init has set them up.
    sbShow->raise();
    const QString fileName = ProgramFileWithExtension(QStringLiteral(".ini"));
    if (QFileInfo(fileName).isFile()) {
        tSettings settings(fileName, SettingsSection(), false);
        settings.Load();
        // The width is taken before MinY is replaced, so a missing DeltaY keeps the old span.
        // Example: range 0..100 with MinY=20 in the file and no DeltaY gives 20..120.
        const int width = truncated(MaxY - MinY);
        MinY = intSetting(settings, QStringLiteral("MinY")).value_or(truncated(MinY));
        MaxY = intSetting(settings, QStringLiteral("DeltaY")).value_or(width) + MinY;
        // Missing or non-numeric keys leave averaging on with a count of 1.
        chAVG->setChecked(intSetting(settings, QStringLiteral("IsAverage")).value_or(1) != 0);
        edAVG->setText(QString::number(intSetting(settings, QStringLiteral("Average")).value_or(1)));
    }
    // Sits outside the if, so without an .ini file the constructor's range still reaches
    // RangePlot.
    SetYRange(MinY, MaxY);
    LogToProgramLog("TfmDatMeasureMDI::Init Stop");
}

void TfmDatMeasureMDI::SaveSettings()
{
    // Without the switch this class writes nothing, but the base still saves its own settings.
    if (FindCmdLineSwitch(QStringLiteral("SAVE_SENSOR_SETTINGS"))) {
        tSettings settings(ProgramFileWithExtension(QStringLiteral(".ini")), SettingsSection(), false);
        // Stored as whole numbers, the form Init reads back; a range of 0.5..99.9 is saved as
        // MinY=0 and DeltaY=99.
        settings.SetSettingByName(QStringLiteral("MinY"), QString::number(truncated(MinY)));
        settings.SetSettingByName(QStringLiteral("DeltaY"), QString::number(truncated(MaxY - MinY)));
        settings.SetSettingByName(QStringLiteral("IsAverage"),
                                  chAVG->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        settings.SetSettingByName(QStringLiteral("Average"), edAVG->text());
        settings.Save();
    }
    TfmMeasureMDI::SaveSettings();
}

int TfmDatMeasureMDI::AveragingCount() const
{
    int count = 0;
    // Empty and non-numeric text both fail here; the message quotes the text as typed, before
    // trimming.
    if (!ParseDecimalInt(edAVG->text().trimmed(), &count))
        throw EConvertError(QStringLiteral("\"%1\" - недопустимое целое значение").arg(edAVG->text()));
    if (count < 1)
        throw EConvertError(
            QStringLiteral("Число усредняемых значений должно быть не меньше 1 (задано %1).").arg(count));
    return count;
}

void TfmDatMeasureMDI::StartMeasure()
{
    // Checked first, so a refused start leaves the window as it was.
    const int count = AveragingCount();
    TfmMeasureMDI::StartMeasure();
    edAVG->setEnabled(false);
    chAVG->setEnabled(false);
    // A fresh averaging block starts: an empty sum and the full count of samples still missing.
    // The parser is reset so that no state from an earlier run carries over.
    AverageSum = 0;
    AverageCountdown = count;
    m_parser.Reset();
}

void TfmDatMeasureMDI::StopMeasure()
{
    // The averaging controls are locked only while measuring, since the count is read once at
    // start.
    edAVG->setEnabled(true);
    chAVG->setEnabled(true);
    TfmMeasureMDI::StopMeasure();
}

void TfmDatMeasureMDI::InitExperiment(const tMySensor &sensor)
{
    LogToProgramLog("TfmDatMeasureMDI::InitExperiment Start");
    // Set before the base InitExperiment; a sensor without an Average parameter gets 1.
    edAVG->setText(QString::number(sensor.Params.IntValue(QStringLiteral("Average"), 1)));
    TfmMeasureMDI::InitExperiment(sensor);
    // The sensor's Min and Max then become the Y range, replacing the range Init loaded.
    SetYRange(sensor.Min, sensor.Max);
    LogToProgramLog("TfmDatMeasureMDI::InitExperiment Stop");
}

void TfmDatMeasureMDI::SaveExperiment(IniFile &ini, const QString &section)
{
    TfmMeasureMDI::SaveExperiment(ini, section);
    ini.writeString(section, QStringLiteral("FormatY"), FormatY);
    // Written with FormatY and the local decimal separator, the same form the limits dialog shows.
    ini.writeString(section, QStringLiteral("Min"), FormatFloat(FormatY, MinY, DecimalSeparator()));
    ini.writeString(section, QStringLiteral("Max"), FormatFloat(FormatY, MaxY, DecimalSeparator()));
    // The averaging count goes into the "_Params" section under the same Average key that
    // InitExperiment reads from the sensor's parameters.
    ini.writeString(section + QStringLiteral("_Params"), QStringLiteral("Average"), edAVG->text());
}

void TfmDatMeasureMDI::acFixMinYExecute()
{
    AutoMinY = acFixMinY->isChecked();
}

void TfmDatMeasureMDI::acFixMaxYExecute()
{
    AutoMaxY = acFixMaxY->isChecked();
}

void TfmDatMeasureMDI::acChangeYLimitsExecute()
{
    // The dialog starts from the current limits; on Cancel nothing changes, and on OK the new
    // limits go through SetYRange, so RangePlot follows.
    TfmLimits dialog(this);
    dialog.SetCaptionSuffix(QStringLiteral(" Y"));
    dialog.lbeLow->setText(FormatFloat(FormatY, MinY, DecimalSeparator()));
    dialog.lbeHigh->setText(FormatFloat(FormatY, MaxY, DecimalSeparator()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    SetYRange(dialog.Low(), dialog.High());
}

void TfmDatMeasureMDI::sbShowClick()
{
    // Made on the first click and titled like this window; later clicks only toggle its
    // visibility.
    if (!ReadoutWindow) {
        ReadoutWindow = new TfmData(this);
        ReadoutWindow->setWindowTitle(windowTitle());
    }
    // A readout shown again keeps its last text until the next block.
    ReadoutWindow->setVisible(!ReadoutWindow->isVisible());
}
