// Template settings of a data set: preset rows and the presentation of each field.
#include "processing/CalcFieldsSettings.h"

#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

namespace
{

// Items are split on commas. Quotes group an item that holds commas, and a doubled quote inside
// them gives one quote. The blank after a trailing comma gives an empty item, and empty text gives
// no items at all.
TEST(CalcFieldsSettings, SplitPresetRow)
{
    struct {
        QString text;
        QStringList items;
    } cases[] = {
        {"1,2.5,abc", {"1", "2.5", "abc"}},
        {"\"a, b\",2", {"a, b", "2"}},
        {"\"say \"\"hi\"\"\", ", {"say \"hi\"", ""}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitPresetRow(c.text), c.items) << c.text.toStdString();
}

// Data0 and Data1 become two records. The auto-increment field is left to itself, and the cursor
// ends on the first record. "0.25" is read even with ',' as the separator, and the separator is
// left unchanged.
TEST(CalcFieldsSettings, PresetRowsAndFieldKeys)
{
    SetDecimalSeparator(QLatin1Char(','));
    RecordTable table;
    table.AddField({"N", FieldType::AutoInc});
    table.AddField({"L", FieldType::Float});
    table.AddField({"Name", FieldType::String});
    table.Open();
    table.Tag = 2;
    const QStringList lines = {"Data0=,0.25,\"first, row\"", "Data1=,1.5",
                               "Field1_DisplayLabel=L, m",   "Field1_DisplayFormat=0.00",
                               "Field1_Visible=true",        "Field1_ReadOnly=TRUE",
                               "Field2_DefaultExpression=x", "Field2_Visible=yes"};
    // Only the text "true" sets a flag, in any letter case. "yes" on Field2 leaves it hidden.
    ApplyTableSettings(table, lines);
    EXPECT_EQ(DecimalSeparator(), QLatin1Char(','));
    SetDecimalSeparator(SystemDecimalSeparator());

    ASSERT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_EQ(table.ValueAt(0, 1).toDouble(), 0.25);
    EXPECT_EQ(table.ValueAt(0, 2).toString(), "first, row");
    EXPECT_EQ(table.ValueAt(1, 1).toDouble(), 1.5);
    // Data1 has no third item, so Name stays null.
    EXPECT_FALSE(table.ValueAt(1, 2).isValid());

    EXPECT_EQ(table.Field(1).DisplayLabel, "L, m");
    EXPECT_EQ(table.Field(1).DisplayFormat, "0.00");
    EXPECT_TRUE(table.Field(1).Visible && table.Field(1).ReadOnly);
    EXPECT_TRUE(table.Field(0).ReadOnly); // auto-increment
    EXPECT_FALSE(table.Field(0).Visible); // no key hides the field
    EXPECT_FALSE(table.Field(2).Visible || table.Field(2).ReadOnly);

    table.Append();
    // The default expression "x" of Name is written into the appended record.
    ApplyDefaultExpressions(table);
    EXPECT_EQ(table.Text(2), "x");
    table.Cancel();

    RecordTable bad;
    bad.AddField({"L", FieldType::Float});
    bad.Open();
    bad.Tag = 1;
    // A value that is no number throws EConvertError. No record is left behind, and the controls
    // are enabled again.
    EXPECT_THROW(ApplyTableSettings(bad, {"Data0=abc"}), EConvertError);
    EXPECT_EQ(bad.RecordCount(), 0);
    EXPECT_FALSE(bad.ControlsDisabled());
}

} // namespace
