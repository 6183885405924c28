// Start-up queries, the per-sensor settings section, the binding to a laboratory work and
// the processing-table column chooser.
#include "measure/MeasureMDIFM.h"

#include "core/AppParams.h"
#include "core/LogFile.h"
#include "core/Settings.h"
#include "measure/MeasureHost.h"
#include "measure/ProcessTable.h"
#include "platform/AppMessage.h"
#include "platform/IniFile.h"
#include "platform/NumberFormat.h"
#include "platform/ProgramPath.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <cmath>
#include <exception>
#include <optional>

namespace
{

// Models whose period the main window sets with the device's own frequency request.
bool takesPeriodFromDevice(const QString &model)
{
    // For these three models, SendPeriod sets Period itself and asks the main window by message,
    // instead of sending FREQ= to the sensor.
    return model == QLatin1String("G347") || model == QLatin1String("G341") || model == QLatin1String("G348");
}

// A decimal integer setting of the section, or none when it is missing or no integer.
std::optional<int> intSetting(const tSettings &settings, const QString &name)
{
    int value = 0;
    // A missing setting, or text that ParseDecimalInt rejects, gives nullopt.
    if (!ParseDecimalInt(settings.GetSettingByName(name), &value))
        return std::nullopt;
    return value;
}

// The X range width as the file keeps it: cut toward zero to an integer.
QString widthText(double width)
{
    // NaN or infinity is saved as "0"; otherwise 20.9 becomes "20" and -3.7 becomes "-3".
    if (!std::isfinite(width))
        return QStringLiteral("0");
    return QString::number(static_cast<long long>(std::trunc(width)));
}

QString settingsFileName()
{
    return ProgramFileWithExtension(QStringLiteral(".ini"));
}

} // namespace

QString TfmMeasureMDI::SettingsSection() const
{
    // mid(4, 256) skips the first four title characters and keeps at most 256, so a title "1 - X"
    // with serial "AB123456" gives section "X_AB123456".
    return windowTitle().mid(4, 256) + QLatin1Char('_') + Serial;
}

void TfmMeasureMDI::SendPeriod(int period)
{
    // Other models get "FREQ=<period>", and Period changes only when OnSetFreq sees the sensor
    // acknowledge it.
    if (takesPeriodFromDevice(ModelCode)) {
        Period = period;
        PostAppMessage(AppMsg::SetDeviceFrequency, Tag, Period);
    } else {
        SendCommand(QStringLiteral("FREQ=") + QString::number(period), 0);
    }
}

void TfmMeasureMDI::Init()
{
    LogToProgramLog("TfmMeasureMDI::Init Start");
    // Without a host, ModelCode keeps its previous value.
    if (MeasureHost *host = MeasureHost::Get())
        ModelCode = host->SensorModelCode(Tag);
    // Models starting with "HX" show the sub-sensor box and ask for the count and the active
    // sub-sensor.
    if (ModelCode.startsWith(QLatin1String("HX"))) {
        cbMultiSensor->show();
        SendCommand(QStringLiteral("HARDWARE_SENSORS_COUNT=?"), 39);
        SendCommand(QStringLiteral("ACTIVE_HARDWARE_SENSOR=?"), 39);
    }
    for (const char *query :
         {"MIN_FREQ=?", "MAX_FREQ=?", "FREQ=?", "MIN_VALUE=?", "MAX_VALUE=?", "CAPTION=?", "UNITS=?"})
        SendCommand(QString::fromLatin1(query), 39);
    cbChoose->hide();
    chMode->setFixedWidth(75);

    // The saved period and X range; a value that is no integer or that the sensor cannot
    // use keeps the default.
    int period = Period;
    std::exception_ptr readError;
    // Any failure while reading the file is held rather than thrown at once, so SendPeriod still
    // runs with the default or an already validated period; the error is then rethrown and the
    // stop log line is skipped.
    try {
        const QString fileName = settingsFileName();
        if (QFileInfo(fileName).isFile()) {
            tSettings settings(fileName, SettingsSection(), false);
            settings.Load();
            const std::optional<int> freq = intSetting(settings, QStringLiteral("Freq"));
            // A saved Freq is taken only within MinPeriod..MaxPeriod as they stand when this line
            // runs.
            if (freq && *freq >= MinPeriod && *freq <= MaxPeriod)
                period = *freq;
            // A missing MinX falls back to the current MinX cut toward zero; a missing or
            // non-positive DeltaX gives width 20, so MinX=5 with DeltaX=0 yields the range 5..25.
            const double minX = intSetting(settings, QStringLiteral("MinX")).value_or(std::trunc(MinX));
            const std::optional<int> deltaX = intSetting(settings, QStringLiteral("DeltaX"));
            const double width = deltaX && *deltaX > 0 ? *deltaX : 20;
            SetXRange(minX, minX + width);
        }
    } catch (...) {
        readError = std::current_exception();
    }
    SendPeriod(period);
    if (readError)
        std::rethrow_exception(readError);
    LogToProgramLog("TfmMeasureMDI::Init Stop");
}

void TfmMeasureMDI::SaveSettings()
{
    // Settings are written only when the program runs with the SAVE_SENSOR_SETTINGS switch.
    if (!FindCmdLineSwitch(QStringLiteral("SAVE_SENSOR_SETTINGS")))
        return;
    tSettings settings(settingsFileName(), SettingsSection(), false);
    settings.SetSettingByName(QStringLiteral("Freq"), QString::number(Period));
    // MinX is always saved as 0, so the next start shows the saved width from zero unless a
    // different MinX is in the file.
    settings.SetSettingByName(QStringLiteral("MinX"), QStringLiteral("0"));
    settings.SetSettingByName(QStringLiteral("DeltaX"), widthText(MaxX - MinX));
    settings.Save();
}

void TfmMeasureMDI::InitExperiment(const tMySensor &sensor)
{
    LogToProgramLog("TfmMeasureMDI::InitExperiment Start");
    SetXRange(sensor.MinX, sensor.MaxX);
    FormatX = sensor.FormatX;
    FormatY = sensor.FormatY;
    SendPeriod(sensor.Freq);
    // FixMinX equal to 1 means fixed; the action is triggered only when its checked state differs,
    // so its own handler makes the change.
    const bool fixMin = sensor.Params.IntValue(QStringLiteral("FixMinX"), 0) == 1;
    if (fixMin != acFixMinX->isChecked())
        acFixMinX->trigger();
    // The chooser is refilled here, using the SensorCode set by BindSensor.
    FillTableChooser();
    LogToProgramLog("TfmMeasureMDI::InitExperiment Stop");
}

void TfmMeasureMDI::SaveExperiment(IniFile &ini, const QString &section)
{
    ini.writeString(section, QStringLiteral("ID"), QStringLiteral("1"));
    ini.writeString(section, QStringLiteral("Name"), ModelCode);
    ini.writeString(section, QStringLiteral("Freq"), QString::number(Period));
    ini.writeString(section, QStringLiteral("FormatX"), FormatX);
    // MinX and MaxX are written in FormatX with the current decimal separator, the same way
    // acChangeXLimitsExecute shows them.
    ini.writeString(section, QStringLiteral("MinX"), FormatFloat(FormatX, MinX, DecimalSeparator()));
    ini.writeString(section, QStringLiteral("MaxX"), FormatFloat(FormatX, MaxX, DecimalSeparator()));
}

void TfmMeasureMDI::UnbindSensor()
{
    SensorCode.clear();
}

bool TfmMeasureMDI::AcceptsSensor(const tMySensor &sensor) const
{
    return sensor.AcceptsModel(ModelCode);
}

tMySensor TfmMeasureMDI::BindSensor(const tMySensor &sensor)
{
    // SensorCode supplies the column prefix that FillTableChooser and the table transfer use.
    SensorCode = sensor.Name;
    return sensor.BindTo(ModelCode);
}

void TfmMeasureMDI::ResetTableChooser()
{
    cbChoose->clear();
    cbChoose->hide();
    PostAppMessage(AppMsg::DistinctColumnChoosers, Tag, 0);
}

void TfmMeasureMDI::FillTableChooser()
{
    ResetTableChooser();
    QStringList fields;
    CollectTableFields(&fields, QStringLiteral("_") + SensorCode, false);
    const ProcessTableView *table = ProcessTable();
    // Every model other than R541 fills the chooser; R541 fills it only while the table is in Edit
    // or Append mode.
    bool fill = ModelCode != QLatin1String("R541");
    if (!fill && table && (table->Mode() == TableMode::Edit || table->Mode() == TableMode::Append)) {
        // The two-line window also offers its abscissa columns.
        CollectTableFields(&fields, QStringLiteral("_T_") + SensorCode, false);
        fill = true;
    }
    // The chooser appears only with more than one field; each item shows the table's display label
    // and keeps the field name as its data.
    if (fill && fields.size() > 1) {
        cbChoose->show();
        for (const QString &field : fields)
            cbChoose->addItem(table ? table->DisplayLabel(field) : field, field);
    }
    PostAppMessage(AppMsg::DistinctColumnChoosers, Tag, 0);
}
