/*
 * Tests the built-in message table. Texts are looked up by number, can be replaced or added, and a
 * reset restores the built-in ones. Placeholders are filled in order.
 */
#include "platform/StringTable.h"

#include <gtest/gtest.h>

TEST(StringTable, BuiltInTexts)
{
    struct Case {
        int id;
        const char *text;
    } cases[] = {
        {1004, "Невозможно прочитать настройки из '%s'.\r\nПричина: Файл не найден."},
        {5000, "Запуск программы."},
        {5001, "Остановка программы."},
        {20000, "Ошибка"},
        {20001, "Внимание"},
        {20002, "Информация"},
        {20003, "Подтверждение"},
        {20004, "Выход из программы"},
        {20005, "Ввод данных"},
        {20006, "Данные"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LoadStr(c.id), QString::fromUtf8(c.text)) << c.id;
    // An unknown number gives an empty string.
    EXPECT_TRUE(LoadStr(-12345).isEmpty());
}

TEST(StringTable, ReplacedTextsAndReset)
{
    SetStr(20000, QStringLiteral("Error"));
    // Setting a number the table lacks adds it, and ResetStringTable drops that text again.
    SetStr(-1, QStringLiteral("new"));
    EXPECT_EQ(LoadStr(20000), QStringLiteral("Error"));
    EXPECT_EQ(LoadStr(-1), QStringLiteral("new"));
    ResetStringTable();
    EXPECT_EQ(LoadStr(20000), QStringLiteral("Ошибка"));
    EXPECT_TRUE(LoadStr(-1).isEmpty());
}

TEST(StringTable, FormatFillsInOrderAndNeverRereadsArguments)
{
    // An argument that holds "%s" is put in as it is and never scanned again for placeholders.
    EXPECT_EQ(FormatStr(LoadStr(1004), {QStringLiteral("a%sb.cfg")}),
              QStringLiteral("Невозможно прочитать настройки из 'a%sb.cfg'.\r\nПричина: Файл не найден."));
    // %d takes its argument as text, like %s, and %% gives one percent sign.
    EXPECT_EQ(FormatStr(QStringLiteral("%s=%d, 100%%"), {QStringLiteral("x"), QStringLiteral("5")}),
              QStringLiteral("x=5, 100%"));
    // A placeholder with no argument left becomes empty.
    EXPECT_EQ(FormatStr(QStringLiteral("%s and %s"), {QStringLiteral("one")}), QStringLiteral("one and "));
    // A percent sign before a space or at the end of the text is kept.
    EXPECT_EQ(FormatStr(QStringLiteral("50% off%"), {}), QStringLiteral("50% off%"));
}
