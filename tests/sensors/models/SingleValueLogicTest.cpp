// The plain pieces of the single-value windows: the range listing, typed entries with
// bounds, the syringe window's abscissa and the hub channels' conversions.
#include "sensors/common/BoundedEntry.h"
#include "sensors/common/RangeList.h"
#include "sensors/models/HubChannelModels.h"
#include "sensors/models/S347FM.h"

#include "platform/TextCodec.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

namespace
{

// Replies are fed one at a time, and NextQuery is asked before each one, so the count of queries
// shows where the listing stopped. The sensor that never refuses offers 20 replies, but the list
// stops asking after 16 and leaves four unused.
TEST(RangeList, ListsPairsUntilARefusalABadReplyOrSixteenRanges)
{
    // Each case gives the replies in order, the range items expected from them, and how many
    // MINMAX queries should go out.
    const struct {
        const char *name;
        QStringList replies; // "!" is a refusal
        QStringList items;
        int queries;
    } cases[] = {
        {"three ranges, then a refusal",
         {"0,1000", " 0 , 10000 ", "0,100000", "!"},
         {"0..1000", "0..10000", "0..100000"},
         4},
        {"refused at once", {"!"}, {}, 1},
        {"an empty reply ends it", {"0,10", ""}, {"0..10"}, 2},
        {"no pair ends it", {"0,10", "1000"}, {"0..10"}, 2},
        {"not numbers end it", {"a,b"}, {}, 1},
        {"a sensor that never refuses", QStringList(20, "0,5"), QStringList(16, "0..5"), 16},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RangeList list;
        int queries = 0;
        for (const QString &reply : c.replies) {
            // An empty optional means the list asks nothing more, so the loop stops feeding
            // replies even if some remain.
            const std::optional<QString> query = list.NextQuery();
            if (!query)
                break;
            // Queries are numbered from 0 by how many went out before, so the third query is
            // "MINMAX=2".
            EXPECT_EQ(*query, QStringLiteral("MINMAX=") + QString::number(queries));
            ++queries;
            // A refusal goes to TakeRefusal instead of being parsed as a reply.
            if (reply == QLatin1String("!"))
                list.TakeRefusal();
            else
                list.TakeReply(reply);
        }
        // However the loop ended, the list must have nothing left to ask.
        EXPECT_FALSE(list.NextQuery());
        EXPECT_EQ(queries, c.queries);
        // Items are written "min..max" with the spaces around each number dropped, so " 0 , 10000
        // " lists as "0..10000".
        EXPECT_EQ(list.Items(), c.items);
    }
}

// ActiveIndexOf takes the code of a one-character reply, not its digit text. Raw bytes pass
// through FromCp1251 so that the text holds that byte.
TEST(RangeList, ActiveIndexIsTheReplysRawByte)
{
    EXPECT_EQ(RangeList::ActiveIndexOf(FromCp1251(QByteArray(1, '\x01'))), 1);
    EXPECT_EQ(RangeList::ActiveIndexOf(FromCp1251(QByteArray(1, '\0'))), 0);
    // Byte 0xFF yields -1, so the byte is read as signed.
    EXPECT_EQ(RangeList::ActiveIndexOf(FromCp1251(QByteArray(1, '\xFF'))), -1);
    // The character "1" gives its character code, 49, not 1.
    EXPECT_EQ(RangeList::ActiveIndexOf(QStringLiteral("1")), int('1')); // a digit is not the index
    // A longer reply and an empty one both give no index.
    EXPECT_FALSE(RangeList::ActiveIndexOf(QStringLiteral("CONNECT: Ok.")));
    EXPECT_FALSE(RangeList::ActiveIndexOf(QString()));
}

TEST(BoundedEntry, ReadsTypedNumbersWithinTheirBounds)
{
    using C = BoundedEntry::Check;
    // Left as the default kind, power rejects "5.5" as not a number, and both of its bounds are
    // included.
    BoundedEntry power;
    power.min = 1;
    power.max = 100;
    BoundedEntry diameter;
    diameter.kind = BoundedEntry::Kind::Real;
    diameter.min = 0;
    // Zero is excluded, so "0" is out of range even though it equals min.
    diameter.minIncluded = false;
    diameter.max = 1e9;
    const struct {
        const BoundedEntry *entry;
        const char *text;
        C check;
        double value;
    } cases[] = {
        {&power, "50", C::Ok, 50},
        {&power, "050", C::Ok, 50},
        {&power, " 7 ", C::Ok, 7},
        {&power, "1", C::Ok, 1},
        {&power, "100", C::Ok, 100},
        {&power, "0", C::OutOfRange, 0},
        {&power, "101", C::OutOfRange, 0},
        {&power, "abc", C::NotANumber, 0},
        {&power, "5.5", C::NotANumber, 0},
        {&power, "", C::NotANumber, 0},
        {&diameter, "12.5", C::Ok, 12.5},
        {&diameter, "12,5", C::Ok, 12.5},
        {&diameter, "20", C::Ok, 20},
        {&diameter, "0", C::OutOfRange, 0},
        {&diameter, "-3", C::OutOfRange, 0},
        {&diameter, "x", C::NotANumber, 0},
        {&diameter, "1,2,3", C::NotANumber, 0},
        {&diameter, "0,00001", C::Ok, 0.00001},
        {&diameter, "0.000000125", C::Ok, 0.000000125},
        {&diameter, "25,50", C::Ok, 25.5},
        {&diameter, "1e-5", C::Ok, 1e-5},
        {&diameter, "2.5E3", C::Ok, 2500},
        {&diameter, "0.1234567890123", C::Ok, 0.1234567890123},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The value starts at -7 so that any failed Read can be seen to leave it untouched.
        double value = -7;
        // The same text accepts comma and point decimals and exponents for a Real entry, as in
        // "12,5" and "2.5E3" giving 2500.
        EXPECT_EQ(c.entry->Read(QString::fromLatin1(c.text), value), c.check);
        EXPECT_EQ(value, c.check == C::Ok ? c.value : -7);
    }
    // Once a range message is set, it is the warning even for text that is not a number. Without
    // one, a Real entry warns with its own default text.
    power.rangeMessage = QStringLiteral("range");
    EXPECT_EQ(power.Warning(C::NotANumber), QStringLiteral("range"));
    EXPECT_EQ(diameter.Warning(C::NotANumber), QStringLiteral("Введите вещественное число."));
}

TEST(SyringeAbscissa, BlocksSpanATenthOfASecond)
{
    // Blocks of n values, N values per point: points N * 0.1 / n apart, the first at 0.
    const struct {
        int averaging, blockSize, points;
        double step;
    } cases[] = {{1, 5, 4, 0.02}, {5, 5, 3, 0.1}, {2, 4, 3, 0.05}, {1, 1, 3, 0.1}};
    for (const auto &c : cases) {
        double x = 0;
        for (int i = 0; i < c.points; ++i) {
            // Each call gets the point index and the previous abscissa. The first call, with index
            // 0, must return 0.
            x = NextSyringeAbscissa(i, x, c.averaging, c.blockSize);
            EXPECT_NEAR(x, i * c.step, 1e-12) << c.averaging << "/" << c.blockSize << " point " << i;
        }
    }
}

TEST(HubChannelModels, ConvertBlockMeansToTheirQuantities)
{
    // Expected values computed separately (Python) from the models' polynomials.
    const struct {
        const char *code;
        double mean, correction, expected;
    } cases[] = {
        {"V627-1", 1.0, 0, 296.93281}, {"V6271", 2.5, 3, 564.58282}, {"V627-1", 0, 0, 71.08562},
        {"V6272", 1.5, 0, 35.40000},   {"V627-2", 1.5, 9, 35.40000}, {"Y541", -1.0, 0, -30.13718},
        {"Y541", 3.3, 0, 99.45269},    {"V647", 2.0, 5, 76.85586},   {"V647", 0.25, 0, 15.73136},
    };
    // V6272 with correction 0 and V627-2 with correction 9 both give 35.4, so that model's
    // conversion does not use the correction.
    for (const auto &c : cases) {
        // Codes are found with or without the dash, as "V627-1" and "V6271" both show.
        const HubChannelModel *model = FindHubChannelModel(QString::fromLatin1(c.code));
        ASSERT_NE(model, nullptr) << c.code;
        // The tolerance of 0.5e-5 matches the five decimals of the expected values.
        EXPECT_NEAR(model->Convert(c.mean, c.correction), c.expected, 0.5e-5) << c.code << " " << c.mean;
    }
    // A bare "V627" and a lower-case "v647" both find no model, so the lookup needs an exact code.
    EXPECT_EQ(FindHubChannelModel(QStringLiteral("V627")), nullptr);
    EXPECT_EQ(FindHubChannelModel(QStringLiteral("v647")), nullptr);
    // Correction can be tested as a bool. V647 has one and Y541 has none, which matches the
    // correction being used for V647 above.
    EXPECT_TRUE(FindHubChannelModel(QStringLiteral("V647"))->Correction);
    EXPECT_FALSE(FindHubChannelModel(QStringLiteral("Y541"))->Correction);
}

} // namespace
