/*
 * Tests periodic single-shot measurement: OnceReadings turns a frame into readings keyed by column
 * and logs what it cannot use, the period dialog keeps asking until a valid number is given, and
 * export refuses a table that would not fit the sheet. The dialog test drives TfmMain through a
 * query hook and recorded message-box answers, then checks the tmOnce timer and the action's
 * checked state.
 */
#include "ShellFixture.h"
#include "platform/XlsWorkbook.h"
#include "processing/RecordTable.h"
#include "shell/BioFM.h"
#include "shell/InputQuery.h"
#include "shell/MainFM.h"
#include "shell/OnceReadings.h"

#include <QAction>
#include <QTimer>

namespace
{
// Each int is cast to char, so values above 127 keep only their low eight bits.
QByteArray frame(std::initializer_list<int> bytes)
{
    QByteArray data;
    for (int b : bytes)
        data.append(char(b));
    return data;
}
} // namespace

TEST(PeriodicMeasurement, FrameReadingsByPort)
{
    const struct {
        const char *name;
        QByteArray frame;
        std::map<int, double> readings;
        int logLines;
    } cases[] = {
        {"one number", frame({0xFE, 1, 0xF0, 0x12, 0xB5, 0xC0, 0xF7, 0xFF}), {{4, 12.5}}, 0},
        {"last number of a port",
         frame({0xFE, 1, 0xF0, 0x1C, 0xA2, 0xB2, 0x5C, 0xF7, 0xFF}),
         {{4, -2.25}},
         0},
        // Each port keeps its own value: port 2's number never lands in port 0's column.
        {"two ports", frame({0xFE, 1, 0xF0, 0x7C, 0xF2, 0x3B, 0x5C, 0xF7, 0xFF}), {{4, 7}, {6, 3.5}}, 0},
        {"skipped and unknown symbols",
         frame({0xFE, 1, 0xF0, 0xF4, 0x1D, 0xF6, 0x2C, 0xF7, 0xFF}),
         {{4, 12}},
         1},
        {"malformed", frame({0x00, 1, 0xF0, 0x1C, 0xFF}), {}, 2},
    };
    for (const auto &c : cases) {
        QStringList log;
        // The keys expected are 4 plus the port: in "two ports" port 0 lands at 4 and port 2 at 6.
        EXPECT_EQ(OnceReadings(c.frame, 4, log), c.readings) << c.name;
        EXPECT_EQ(log.size(), c.logLines) << c.name << ": " << log.join('|').toStdString();
    }
}

TEST(PeriodicMeasurement, PeriodDialogAsksUntilValidAndStartsOnYes)
{
    TestProgramFolder folder({"UseFTDI=0", "UseCDC=0", "UseHID=0", "UseBLE=0", "Timeout=0"});
    BoxRecorder boxes;
    TfmMain main;
    // Zero, a negative number and a non-number are each rejected, so "2" is the fourth answer; an
    // empty list makes the hook return false.
    QStringList answers{"0", "-3", "abc", "2"};
    int asked = 0;
    SetInputQueryHook([&](const QString &, const QString &, QString &value) {
        ++asked;
        if (answers.isEmpty())
            return false;
        value = answers.takeFirst();
        return true;
    });
    BoxRecorder::answers() = {QMessageBox::Yes};
    main.acMeasureOnceTimeoutExecute();
    QTimer *timer = main.Timer(QStringLiteral("tmOnce"));
    EXPECT_EQ(asked, 4);
    // The answer is taken as seconds: "2" gives 2000 ms.
    EXPECT_EQ(timer->interval(), 2000);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(main.Action(QStringLiteral("acMeasureOnceTimeout"))->isChecked());
    // No line is ticked: the reading at once says so and adds no row.
    ASSERT_GE(BoxRecorder::boxes().size(), 2);
    EXPECT_TRUE(BoxRecorder::boxes().last().text.startsWith(QStringLiteral("Запуск измерений невозможен.")));

    // The answers list is now empty, so any query here returns false.
    main.acMeasureOnceTimeoutExecute(); // cancelled at once
    SetInputQueryHook(nullptr);
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(main.Action(QStringLiteral("acMeasureOnceTimeout"))->isChecked());
}

TEST(PeriodicMeasurement, ExportRefusesMoreRowsThanTheFormHolds)
{
    TfmBio window(nullptr);
    RecordTable *table = window.jvmdTable;
    table->AddField(FieldDef(QStringLiteral("Номер"), FieldType::AutoInc));
    table->AddField(FieldDef(QStringLiteral("Время"), FieldType::DateTime));
    table->AddField(FieldDef(QStringLiteral("D377 #0"), FieldType::Float));
    table->Open();
    table->DisableControls();
    // Exactly MaxRows data rows, which the export must refuse.
    for (int row = 0; row < XlsWorkbook::MaxRows; ++row) {
        table->Append();
        table->SetValue(2, row * 0.5);
        table->Post();
    }
    table->EnableControls();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("once.xls"));
    QString error;
    EXPECT_FALSE(window.ExportTable(file, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(file));
    // Dropping one row leaves MaxRows - 1, which exports.
    table->Last();
    table->Delete();
    EXPECT_TRUE(window.ExportTable(file, error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(file));
}
