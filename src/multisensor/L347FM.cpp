/*
 * Builds the L347 and L341 windows from a fixed channel table. The constructor turns each table
 * row into a channel record with its own line and label, and registers the SRC_CHANNEL reply
 * handlers. Init and a change of interpolation walk every channel by sending SRC_CHANNEL=c. The
 * reply handler re-reads that channel's range, caption, units and calibration table and records
 * whether a table was found. CheckByInterpolation then sets the channel's check and line from that
 * record, and a channel picked in cbChannel is selected on the device with the same command.
 */
#include "multisensor/L347FM.h"

#include "core/Exceptions.h"
#include "core/SettingValue.h"
#include "platform/plot/XYPlot.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTableWidget>

const FixedHubModel &L347Model()
{
    // The L347 rows carry no units. The units stand in the Rows titles instead, which the
    // constructor writes over the value table's first row texts.
    static const FixedHubModel model{
        "L347",
        {{"Температура", "", -20, 110, 0, PlotColors::Red, false},
         {"Давление", "", 0, 200, 1, PlotColors::Blue, false},
         {"Кислотность (pH)", "", 0, 12, 2, PlotColors::Green, false},
         {"Освещенность", "", 0, 200000, 3, PlotColors::Fuchsia, true},
         {"Отн. влажность", "", 0, 100, 4, PlotColors::Olive, false}},
        {"Температура, °С", "Давление, кПа", "Кислотность (pH)", "Освещенность, лк", "Отн. влажность, %"}};
    return model;
}

const FixedHubModel &L341Model()
{
    // The L341 rows carry their own units and no Rows. Line skips 1, so the pressure line and
    // label names are left unused.
    static const FixedHubModel model{"L341",
                                     {{"Температура", "°С", -20, 110, 0, PlotColors::Red, false},
                                      {"Кислотность (pH)", "", 0, 12, 2, PlotColors::Green, false},
                                      {"Освещенность", "лк", 0, 200000, 3, PlotColors::Fuchsia, true},
                                      {"Отн. влажность", "%", 0, 100, 4, PlotColors::Olive, false}},
                                     {}};
    return model;
}

TfmL347::TfmL347(const FixedHubModel &model, QWidget *parent) : TfmHubChannels(parent), m_model(model)
{
    setObjectName(QStringLiteral("fm") + QString::fromLatin1(model.Code));
    using Handler = void (TfmL347::*)(const QString &, const QString &, bool &);
    auto bind = [this](Handler handler) {
        return [this, handler](const QString &command, const QString &reply, bool &handled) {
            (this->*handler)(command, reply, handled);
        };
    };
    ExactReplies.Add(QStringLiteral("SRC_CHANNEL=?"), bind(&TfmL347::OnGetSourceChannel));
    PrefixReplies.Add(QStringLiteral("SRC_CHANNEL"), bind(&TfmL347::OnSetSourceChannel));

    Channels.assign(model.Channels.size(), tMultiSensorInfo());
    for (size_t i = 0; i < model.Channels.size(); ++i) {
        const FixedHubChannel &row = model.Channels[i];
        tMultiSensorInfo &c = Channels[i];
        c.Name = QString::fromUtf8(row.Name);
        c.Units = QString::fromUtf8(row.Units);
        c.Min = row.Min;
        c.Max = row.Max;
        MakeChannelVisuals(int(i), row.Color);
        // The names come from the row's Line, not from the channel index: for the L341, channel 1
        // (acidity) gets Line2 and lb2.
        c.Line->setObjectName(QStringLiteral("Line%1").arg(row.Line));
        c.Label->setObjectName(QStringLiteral("lb%1").arg(row.Line));
    }
    Panel1->hide();
    RebuildChannelControls();
    if (!model.Rows.empty()) {
        // Only the first min(rowCount, Rows.size()) rows are retitled, after
        // RebuildChannelControls has made them. An empty Rows keeps the titles it built.
        for (int r = 0; r < vleData->rowCount() && size_t(r) < model.Rows.size(); ++r)
            vleData->item(r, 0)->setText(QString::fromUtf8(model.Rows[size_t(r)]));
    }

    connect(cbChannel, &QComboBox::activated, this, [this] { Guarded([this] { cbChannelChange(); }); });
    connect(cbInterpol, &QComboBox::activated, this, [this] { Guarded([this] { AfterInterpolChange(); }); });
}

bool TfmL347::IsLogarithmic(int channel) const
{
    // The size_t cast turns a negative channel into a huge index, so any channel outside the table
    // gives false.
    return size_t(channel) < m_model.Channels.size() && m_model.Channels[size_t(channel)].Logarithmic;
}

void TfmL347::CheckByInterpolation(int channel)
{
    if (channel >= chList->count())
        return;
    // Signals are blocked so that these check changes raise no item-change handling.
    const QSignalBlocker block(chList);
    QListWidgetItem *item = chList->item(channel);
    tMultiSensorInfo &c = Channels[size_t(channel)];
    // Linear shows every channel. Adc shows only channels with a calibration table (Enabled) and
    // greys out the rest. Any other interpolation leaves the item and the line as they were.
    if (cbInterpol->currentIndex() == Linear) {
        item->setCheckState(Qt::Checked);
        c.Line->SetActive(true);
    } else if (cbInterpol->currentIndex() == Adc) {
        item->setCheckState(c.Enabled ? Qt::Checked : Qt::Unchecked);
        c.Line->SetActive(c.Enabled);
        if (!c.Enabled)
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
}

void TfmL347::Init()
{
    TfmDatMeasureMDI::Init();
    for (size_t c = 0; c < Channels.size(); ++c) {
        // The select comes first because its reply handler sets the channel's Enabled, which
        // CheckByInterpolation then reads.
        SendCommand(QStringLiteral("SRC_CHANNEL=") + QString::number(c), 0);
        CheckByInterpolation(int(c));
    }
}

void TfmL347::OnSetSourceChannel(const QString &command, const QString &, bool &handled)
{
    const qsizetype eq = command.indexOf(QLatin1Char('='));
    // "SRC_CHANNEL=3" gives 3. A command with no '=' or a non-number after it gives -1 and is left
    // unhandled.
    const int number = eq < 0 ? -1 : StrToIntDefault(command.mid(eq + 1).trimmed(), -1);
    if (number == -1)
        return;
    if (number < 0 || number >= int(Channels.size()))
        throw Exception(QStringLiteral("Unknown SubChannel"));
    CurrentChannel = number;
    // '?' means no table. If the TABLE=? reply leaves it unchanged, the ADC reference and drop are
    // read instead and the channel is marked not Enabled.
    TableLetter = QLatin1Char('?');
    for (const char *query : {"MIN_VALUE=?", "MAX_VALUE=?", "CAPTION=?", "UNITS=?"})
        SendCommand(QString::fromLatin1(query), 39);
    SendCommand(QStringLiteral("TABLE=?"), 1);
    if (TableLetter == QLatin1Char('?')) {
        SendCommand(QStringLiteral("ADC_REF"), 39);
        SendCommand(QStringLiteral("ADC_DROP"), 39);
    }
    tMultiSensorInfo &c = Channels[size_t(number)];
    c.TableKind = char(TableLetter.toLatin1());
    c.Enabled = TableLetter != QLatin1Char('?');
    handled = true;
    SelectCombo(cbChannel, number);
    UpdateCalibrationActions();
}

void TfmL347::OnGetSourceChannel(const QString &, const QString &reply, bool &handled)
{
    // Unlike the set reply, this one always reads the ADC values and the mode, and it leaves
    // TableKind and Enabled as they were.
    const int number = StrToIntDefault(reply.trimmed(), -1);
    if (number == -1)
        return;
    if (number < 0 || number >= int(Channels.size()))
        throw Exception(QStringLiteral("Unknown SubChannel"));
    CurrentChannel = number;
    for (const char *query : {"MIN_VALUE=?", "MAX_VALUE=?", "CAPTION=?", "ADC_REF", "ADC_DROP", "UNITS=?"})
        SendCommand(QString::fromLatin1(query), 39);
    SendCommand(QStringLiteral("MODE=?"), 1);
    SendCommand(QStringLiteral("TABLE=?"), 1);
    handled = true;
    SelectCombo(cbChannel, number);
}

void TfmL347::cbChannelChange()
{
    SendCommand(QStringLiteral("SRC_CHANNEL=") + QString::number(cbChannel->currentIndex()), 0);
}

void TfmL347::AfterInterpolChange()
{
    // Each select below moves cbChannel to the selected channel, so the shown entry is saved and
    // put back afterwards.
    const int shown = cbChannel->currentIndex();
    for (size_t c = 0; c < Channels.size(); ++c) {
        SendCommand(QStringLiteral("SRC_CHANNEL=") + QString::number(c), 0);
        CheckByInterpolation(int(c));
    }
    SelectCombo(cbChannel, shown);
    // The mode returns to ByTime and can be changed only under Linear interpolation.
    SelectCombo(cbMode, 0);
    cbMode->setEnabled(cbInterpol->currentIndex() == Linear);
    ApplyChannelChecks();
}
