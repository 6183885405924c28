// The sampling period dialog: the periods it offers within the sensor's limits, the one it
// selects, and no period when none is chosen.
#include "measure/SetFreqFM.h"
#include "core/Exceptions.h"

#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace
{

// Collects the text of every combo item in list order, so each case can compare the offered
// periods by count, first and last item.
QStringList items(const TfmSetFreq &form)
{
    QStringList texts;
    for (int i = 0; i < form.cbTimeout->count(); ++i)
        texts << form.cbTimeout->itemText(i);
    return texts;
}

// Periods and limits are in microseconds, in the constructor's order of period, maximum and
// minimum, while item texts are in milliseconds: 20000 shows as "20". An empty selected means no
// item is current.
struct PeriodCase {
    int period, maxPeriod, minPeriod;
    QString first, last;
    int count;
    QString selected; // empty: nothing
};

TEST(SetFreqFM, OffersThePeriodsWithinTheLimits)
{
    // The limits trim the full list: 20000..1000000 keeps six items from "20" to "1000", and 5..10
    // keeps only "0.005" and "0.01". A period that is not an item, or lies outside the limits,
    // leaves the list without a choice.
    const QList<PeriodCase> cases = {
        {20000, 1000000, 20000, "20", "1000", 6, "20"},
        {100, 100000, 100, "0.1", "100", 10, "0.1"},
        {1, 5000000, 1, "0.001", "5000", 21, "0.001"}, // both ends are limits and stay
        {1500, 100000, 100, "0.1", "100", 10, ""},     // 1.5 ms is no item
        {100, 99, 1, "0.001", "0.05", 6, ""},          // the current period beyond the limits
        {100, 10, 5, "0.005", "0.01", 2, ""},
        {100, 1, 2, "", "", 0, ""}, // limits that leave nothing
    };
    for (const PeriodCase &c : cases) {
        // Names the period and limits in any failure message, since all cases run in one test.
        SCOPED_TRACE(
            QString("period %1 limits %2..%3").arg(c.period).arg(c.minPeriod).arg(c.maxPeriod).toStdString());
        TfmSetFreq form(nullptr, c.period, c.maxPeriod, c.minPeriod);
        const QStringList texts = items(form);
        // ASSERT stops the test on a wrong count, and the count check guards first() and last()
        // against an empty list.
        ASSERT_EQ(texts.size(), c.count);
        if (c.count > 0) {
            EXPECT_EQ(texts.first(), c.first);
            EXPECT_EQ(texts.last(), c.last);
        }
        EXPECT_EQ(form.cbTimeout->currentText(), c.selected);
        if (c.selected.isEmpty()) {
            EXPECT_EQ(form.cbTimeout->currentIndex(), -1);
            // With no current item, GetPeriod must throw EConvertError carrying the message below;
            // if it returns a value, the case fails.
            try {
                form.GetPeriod();
                ADD_FAILURE() << "a period without a choice";
            } catch (const EConvertError &error) {
                EXPECT_EQ(error.message(), "Период оцифровки не выбран: выберите его в списке.");
            }
        } else {
            EXPECT_EQ(form.GetPeriod(), c.period);
        }
    }
}

TEST(SetFreqFM, ItemsAndChoice)
{
    // Twenty-one items is the count the widest case keeps, so limits 1..5000000 drop nothing.
    EXPECT_EQ(TfmSetFreq::Periods().size(), 21);
    // A comma is accepted as well as a dot: "0,002" converts to 2 µs, the same as "0.002" would.
    const QList<std::pair<QString, int>> microseconds = {{"0.001", 1},     {"0,002", 2}, {"0.05", 50},
                                                         {"0.1", 100},     {"1", 1000},  {"20", 20000},
                                                         {"5000", 5000000}};
    for (const auto &[text, us] : microseconds)
        EXPECT_EQ(TfmSetFreq::Microseconds(text), us) << text.toStdString();

    TfmSetFreq form(nullptr, 20000, 1000000, 100);
    EXPECT_EQ(form.windowTitle(), "Период оцифровки");
    EXPECT_EQ(form.Label1->text(), "&Выберите период оцифровки, мс :");
    // Picking the "500" item makes GetPeriod return the text times 1000, that is 500000 µs.
    form.cbTimeout->setCurrentText("500");
    EXPECT_EQ(form.GetPeriod(), 500000);
}

} // namespace
