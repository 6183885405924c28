// The program's built-in texts, exactly as it shows them. Keep rows in id order.
#include "platform/StringTableData.h"

const StringTableRow kStringTableRows[] = {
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

const std::size_t kStringTableRowCount = sizeof(kStringTableRows) / sizeof(kStringTableRows[0]);
