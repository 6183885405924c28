// The combined-sensor windows L347 and L341: their channel tables, the re-read of every
// sub-channel at Init and on a channel change, the logarithmic illuminance channel and the
// export.
#include "HubRig.h"

#include "platform/NumberFormat.h"

#include <QComboBox>
#include <QListWidget>
#include <QTableWidget>

namespace
{

// Expected traffic for one sub-channel re-read. Unlike hub discovery, it has no name reads and no
// frame queries: just the selection, four range reads and the table query, with the ADC reads when
// the query is refused.
QList<Wire> reread(int channel, bool table)
{
    QList<Wire> wires = {
        {"SRC_CHANNEL=" + QByteArray::number(channel), 0},
        {"MIN_VALUE=?", 39},
        {"MAX_VALUE=?", 39},
        {"CAPTION=?", 39},
        {"UNITS=?", 39},
    };
    wires += table ? Wire{"TABLE=?", 1} : Wire{"TABLE=?", 0, true};
    if (!table)
        wires += QList<Wire>{{"ADC_REF", 39}, {"ADC_DROP", 39}};
    return wires;
}

TEST(L347Window, InitRereadsEverySubChannel)
{
    // L347 has 5 channels with the logarithmic illuminance channel at index 3, and L341 has 4 with
    // it at index 2. The logarithmic channel is the one without a table, and it starts disabled.
    const struct {
        const char *code;
        int count;
        int logChannel;
        QStringList names;
        QStringList rows;
    } cases[] = {
        {"L347",
         5,
         3,
         {"Температура", "Давление", "Кислотность (pH)", "Освещенность", "Отн. влажность"},
         {"Температура, °С", "Давление, кПа", "Кислотность (pH)", "Освещенность, лк", "Отн. влажность, %"}},
        {"L341",
         4,
         2,
         {"Температура", "Кислотность (pH)", "Освещенность", "Отн. влажность"},
         {"Температура, °С", "Кислотность (pH)", "Освещенность, лк", "Отн. влажность, %"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        HubRig rig{QByteArray(c.code)};
        auto *window = rig.Get<TfmL347>();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(int(window->Channels.size()), c.count);
        QList<Wire> expected;
        for (int k = 0; k < c.count; ++k)
            expected += reread(k, k != c.logChannel);
        EXPECT_EQ(ModelPart(rig.sensor.Take()), expected);
        for (int k = 0; k < c.count; ++k) {
            EXPECT_EQ(window->Channels[size_t(k)].Name, c.names[k]);
            EXPECT_EQ(window->IsLogarithmic(k), k == c.logChannel);
            EXPECT_EQ(window->Channels[size_t(k)].Enabled, k != c.logChannel);
            EXPECT_EQ(window->chList->item(k)->text(), c.names[k]);
        }
        // Init ends on the last channel, so CurrentChannel is count - 1.
        EXPECT_EQ(window->CurrentChannel, c.count - 1);

        window->cbChannel->setCurrentIndex(1);
        window->cbChannelChange();
        // A channel change re-reads only the new channel. It must also move the emulated hub to
        // that channel.
        EXPECT_EQ(rig.sensor.Take(), reread(1, true));
        EXPECT_EQ(window->CurrentChannel, 1);
        EXPECT_EQ(rig.hub->Channel(), 1);

        // The check-list rule rebuilds the rows from the channels' names and units.
        window->ApplyChannelChecks();
        QStringList rows;
        for (int r = 0; r < window->vleData->rowCount(); ++r)
            rows << window->vleData->item(r, 0)->text();
        // Each row is the name followed by ", units"; the pH channel has no units, so its row has
        // no comma.
        EXPECT_EQ(rows, c.rows);
    }
}

TEST(L347Window, ExportWritesEveryShownChannelInItsUnits)
{
    HubRig rig{QByteArray("L341")};
    auto *window = rig.Get<TfmL347>();
    ASSERT_NE(window, nullptr);
    // Averaging is off and channel 1 (pH) is unchecked, so the pH sample is fed but has no column
    // in the export.
    window->Period = 100000;
    window->chAVG->setChecked(false);
    window->edAVG->setText(QStringLiteral("1"));
    window->chList->item(1)->setCheckState(Qt::Unchecked);
    window->StartMeasure();
    window->AddData({20.5}, 0);
    window->AddData({7}, 1);
    window->AddData({1000}, 2);
    window->AddData({45}, 3);
    window->AddData({21}, 0);
    window->AddData({0}, 2);
    window->StopMeasure();
    QStringList lines;
    window->GetDataAsText(lines);
    // The second row gets no humidity sample, so its last cell is empty and the row ends with a
    // tab. The points are replaced with DecimalSeparator so the expected text follows the current
    // number format.
    EXPECT_EQ(lines.join(u'|'), QStringLiteral("t, c\tt, °С\tE, лк\tH, %|"
                                               "0.05\t20.5\t1000\t45|"
                                               "0.15\t21\t0\t")
                                    .replace(u'.', DecimalSeparator()));
}

} // namespace
