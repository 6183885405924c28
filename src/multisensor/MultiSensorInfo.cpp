/*
 * Turns a channel record into the two texts the hub window shows, the range legend and the table
 * row name, and picks a settings frame by the record's model code. Model codes must match exactly,
 * and the fixed codes are tried before the range-frame table.
 */
#include "multisensor/MultiSensorInfo.h"

#include "multisensor/N383SettingsFR.h"
#include "multisensor/N62XSettingsFR.h"
#include "multisensor/R6XXSettingsFR.h"
#include "multisensor/RangeSettingsFR.h"
#include "platform/NumberFormat.h"

QString GetRangeLabel(const tMultiSensorInfo &info)
{
    const QChar separator = DecimalSeparator();
    return u' ' + info.Name + QStringLiteral(" [") + FormatFloat(info.Format, info.Min, separator) +
           QStringLiteral(" .. ") + FormatFloat(info.Format, info.Max, separator) + u']';
}

QString GetNameLabel(const tMultiSensorInfo &info)
{
    return info.Units.isEmpty() ? info.Name : info.Name + QStringLiteral(", ") + info.Units;
}

TfrSettings *CreateSettingsFrame(const tMultiSensorInfo &info)
{
    const QString &model = info.Model;
    // Five codes share the one R6XX frame, while R683 has its own. A code found neither here nor
    // among the range-frame rows gets no frame.
    for (const char *code : {"R681", "R687", "R661", "R667", "R668"})
        if (model == QLatin1String(code))
            return new TfrR6XXSettings;
    if (model == QLatin1String("R683"))
        return new TfrR683Settings;
    if (model == QLatin1String("N627"))
        return new TfrN62XSettings;
    if (model == QLatin1String("N383"))
        return new TfrN383Settings;
    if (const RangeFrameRow *row = FindRangeFrameRow(model))
        return new TfrRangeSettings(*row);
    return nullptr;
}
