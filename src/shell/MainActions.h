#pragma once
// The main window's actions as data: name, caption, shortcuts, hint, place in the main menu
// and on the tool bar, image, and whether the action works in this build of the program.
#include <QString>
#include <span>

enum class MainMenu { None, File, Measure, Service, Window, Help };

// Ready: its handler exists. Hidden: an action of the hidden set; it keeps its place in the
// menu but has no handler and stays disabled. NoHandler: the action has no handler at all and
// is disabled, like an action whose execute event is unassigned.
enum class ActionState { Ready, Hidden, NoHandler };

struct MainActionRow {
    const char *name;
    const char *caption;
    const char *shortcuts; // ";"-separated, the first is the primary one
    const char *hint;      // tool tip and status text; empty when there is none
    MainMenu menu;
    bool menuSeparatorBefore;
    const char *icon; // image key (ShellIcons), empty for none
    ActionState state;
    bool checkable;
};

// Tool bar `tbMain`, left to right: an action name, a named separator ("-" + name), or the
// mode box "cbMode".
struct ToolBarRow {
    const char *item;
};

std::span<const MainActionRow> MainActionTable();
std::span<const ToolBarRow> MainToolBarTable();
// Actions and tool-bar items the main window hides and disables, and never shows again.
std::span<const char *const> MainHiddenSet();
// Caption of a main menu.
QString MainMenuCaption(MainMenu menu);
