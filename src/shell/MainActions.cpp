/*
 * Static tables for the main window: the actions with their captions, shortcuts, hints and menus;
 * the tool bar order; and the names hidden at start; plus the caption of each menu. The tables are
 * constexpr arrays, and the accessors return spans over them, so callers read them in place and
 * the spans stay valid for the whole run.
 */
#include "shell/MainActions.h"

#include <array>

namespace
{

using enum MainMenu;
using enum ActionState;

// Menu placement: "&Файл" holds the language submenu and the exit; the service consoles
// acMeasureParams, acMeasureID and acMeasureCmd have no menu item (shortcut only).
constexpr std::array kActions = {
    MainActionRow{"acFileExit", "Выход...", "Alt+X", "", File, true, "exit", Ready, false},

    MainActionRow{"acMeasureConnect", "Подключение...", "",
                  "Осуществить поиск устройств и подключиться к к ним", Measure, false, "connect", Ready,
                  false},
    MainActionRow{"acMeasureList", "&Опрос портов...", "Ctrl+L", "", Measure, false, "list", Ready, false},
    MainActionRow{"acMeasureInfo", "&Устройства...", "Ctrl+I",
                  "Получить информацию о подключенных устройствах", Measure, false, "info", Ready, false},
    MainActionRow{"acMeasureReset", "&Сброс", "", "", Measure, false, "reset", Ready, false},
    MainActionRow{"acMeasureTest", "&Тестирование...", "", "", Measure, false, "test", Ready, false},
    MainActionRow{"acMeasureChooseExperiment", "Выбор эксперимента...", "Alt+C;Alt+С", "", Measure, true,
                  "experiment", Ready, false},
    MainActionRow{"acMeasureStart", "&Старт", "Ctrl+S", "", Measure, true, "start", Ready, false},
    MainActionRow{"acMeasureStop", "С&топ", "Ctrl+T", "", Measure, false, "stop", Ready, false},
    MainActionRow{"acMeasureSavePoint", "&Запомнить", "Space", "", Measure, true, "savepoint", Hidden, false},
    MainActionRow{"acMeasureDropPoint", "&Удалить", "Backspace", "Удалить последюю точку на графике", Measure,
                  false, "droppoint", Hidden, false},
    MainActionRow{"acMeasureOnce", "&Периодические измерения...", "", "Показать окно периодических измерений",
                  Measure, true, "once", Ready, false},
    MainActionRow{"acMeasureOnceTimeout", "&Интервал...", "", "Задать интервал для периодических измерений",
                  Measure, false, "interval", Ready, true},
    MainActionRow{"acMeasureTable", "&Таблица...", "", "Выводит таблицу всех собранных данных", Measure, true,
                  "table", Ready, false},
    MainActionRow{"acMeasureTableExport", "&Экспорт...", "", "Экспорт всех собранных данных во внешний файл",
                  Measure, false, "export", Ready, false},
    MainActionRow{"acMeasureCamera", "&Камера...", "", "", Measure, true, "camera", Ready, false},

    MainActionRow{"acDataProcess", "Обработка", "", "", Service, false, "process", Ready, false},
    MainActionRow{"acDataPreProcess", "&Представление", "", "", Service, false, "present", Ready, false},
    MainActionRow{"acDataReport", "&Отчет", "", "", Service, false, "report", Ready, false},
    MainActionRow{"acServiceRunExt", "&Запуск внешней программы", "", "Запустить внешнюю программу", Service,
                  true, "runext", Ready, false},
    MainActionRow{"acServiceContinue", "&Продолжить кривую...", "",
                  "Заменить или продолжить кривую на графике", Service, false, "continue", Hidden, true},
    MainActionRow{"acMeasureFlash", "&Прошивка...", "Ctrl+Alt+X", "Обновление прошивки", Service, true,
                  "flash", Ready, false},
    MainActionRow{"acServiceSetup", "&Настройки...", "", "", Service, true, "setup", NoHandler, false},
    MainActionRow{"acServiceEditExperiments", "&Редактор экспериементов...", "", "", Service, false, "",
                  Ready, false},
    MainActionRow{"acMeasureParams", "&Параметры...", "Ctrl+Alt+Z", "", None, false, "", Ready, false},
    MainActionRow{"acMeasureID", "acMeasureID", "Ctrl+Alt+A", "", None, false, "", Ready, false},
    MainActionRow{"acMeasureCmd", "acMeasureCmd", "Ctrl+Alt+C", "", None, false, "", Ready, false},

    MainActionRow{"acWindowCascade", "&Каскад", "", "", Window, false, "cascade", Ready, false},
    MainActionRow{"acWindowTileHorizontal", "Мозаика &горизонтальная", "", "", Window, false, "tileh", Ready,
                  false},
    MainActionRow{"acWindowTileVertical", "Мозаика &вертикальная", "", "", Window, false, "tilev", Ready,
                  false},
    MainActionRow{"acWindowCloseAll", "&Закрыть все", "", "", Window, true, "closeall", Ready, false},

    MainActionRow{"acHelpContent", "&Справка...", "F1", "", Help, false, "help", Ready, false},
    MainActionRow{"acHelpAbout", "&О программе...", "Ctrl+F1", "", Help, true, "about", Ready, false},
};

// The order of rows is the tool bar's order. It mixes action names from kActions with other names
// such as cbMode and the dash-prefixed tbSeparator entries.
constexpr std::array kToolBar = {
    ToolBarRow{"acMeasureConnect"},
    ToolBarRow{"acMeasureList"},
    ToolBarRow{"acMeasureInfo"},
    ToolBarRow{"-tbSeparator1"},
    ToolBarRow{"acMeasureChooseExperiment"},
    ToolBarRow{"-tbSeparator2"},
    ToolBarRow{"acMeasureStart"},
    ToolBarRow{"acMeasureStop"},
    ToolBarRow{"-tbSeparator6"},
    ToolBarRow{"cbMode"},
    ToolBarRow{"acMeasureOnceTimeout"},
    ToolBarRow{"-tbSeparator3"},
    ToolBarRow{"acDataProcess"},
    ToolBarRow{"acDataPreProcess"},
    ToolBarRow{"acDataReport"},
    ToolBarRow{"acMeasureCamera"},
    ToolBarRow{"acServiceRunExt"},
    ToolBarRow{"-tbSeparator4"},
    ToolBarRow{"acWindowCascade"},
    ToolBarRow{"acWindowTileHorizontal"},
    ToolBarRow{"acWindowTileVertical"},
    ToolBarRow{"-tbSeparator5"},
    ToolBarRow{"acHelpContent"},
    ToolBarRow{"acFileExit"},
};

// The hidden set lists action names, the cbMode entry and separator names without the dash;
// acMeasureSavePoint, acMeasureDropPoint and acServiceContinue also carry Hidden in their action
// rows.
constexpr std::array kHidden = {
    "cbMode",         "acMeasureSavePoint",   "acMeasureDropPoint", "acServiceContinue",
    "acMeasureTable", "acMeasureTableExport", "acMeasureOnce",      "acMeasureOnceTimeout",
    "tbSeparator6",   "tbMeasureOnceTimeout", "tbSeparator3",
};

} // namespace

// Rows come in declared order, grouped by menu File, Measure, Service, Window and Help; the None
// rows sit within the Service group. One shortcut text, on acMeasureChooseExperiment, holds two
// sequences separated by a semicolon.
std::span<const MainActionRow> MainActionTable()
{
    return kActions;
}

// The span covers every tool bar row in order, separators and cbMode included.
std::span<const ToolBarRow> MainToolBarTable()
{
    return kToolBar;
}

// Spans of C strings, compared by their text rather than by pointer when a caller matches them
// against object names.
std::span<const char *const> MainHiddenSet()
{
    return kHidden;
}

// Captions use the ampersand before the letter Qt underlines as the menu's mnemonic.
QString MainMenuCaption(MainMenu menu)
{
    switch (menu) {
    case MainMenu::File:
        return QStringLiteral("&Файл");
    case MainMenu::Measure:
        return QStringLiteral("&Измерения");
    case MainMenu::Service:
        return QStringLiteral("&Сервис");
    case MainMenu::Window:
        return QStringLiteral("&Окно");
    case MainMenu::Help:
        return QStringLiteral("&Справка");
    // Rows with None have no menu of their own, so they get no caption.
    case MainMenu::None:
        break;
    }
    // Reached for None and for any value outside the enum; the caller receives an empty string.
    return {};
}
