// The main window's actions, menus and tool bar, built from the action table, and the
// rules that enable them.
#include "shell/MainFM.h"

#include "catalogue/MainDM.h"
#include "platform/widgets/ShortcutResolver.h"
#include "processing/ProcessFM.h"
#include "shell/MainActions.h"
#include "shell/ShellIcons.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace
{

// Splits the row's shortcut text at semicolons and skips empty pieces. For example, "Ctrl+S;;F2"
// gives two sequences, Ctrl+S and F2, and an empty text gives none, so that action gets no
// shortcut.
QList<QKeySequence> shortcutsOf(const MainActionRow &row)
{
    QList<QKeySequence> keys;
    for (const QString &text : QString::fromUtf8(row.shortcuts).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        keys.append(QKeySequence(text));
    return keys;
}

// Searches MainHiddenSet for an exact, case-sensitive match. UpdateActions uses it so that a
// hidden action is never switched back on.
bool inHiddenSet(const QString &name)
{
    for (const char *hidden : MainHiddenSet()) {
        if (name == QLatin1String(hidden))
            return true;
    }
    return false;
}

} // namespace

// Returns null for a name that has no created action, so a caller that dereferences the result
// relies on the name being a row of MainActionTable.
QAction *TfmMain::Action(const QString &name) const
{
    const auto it = m_actions.find(name);
    return it == m_actions.end() ? nullptr : it->second;
}

// Builds one QAction per row of MainActionTable, in table order, and records each under its name
// in m_actions. createMenus, createToolBar, applyHiddenSet and UpdateActions all look actions up
// there, so this has to run before them.
void TfmMain::createActions()
{
    // Maps action names to their execute methods. A table row with no entry here still gets an
    // action, but triggering it calls nothing.
    const std::map<QString, void (TfmMain::*)()> handlers = {
        {QStringLiteral("acFileExit"), &TfmMain::acFileExitExecute},
        {QStringLiteral("acMeasureConnect"), &TfmMain::acMeasureConnectExecute},
        {QStringLiteral("acMeasureList"), &TfmMain::acMeasureListExecute},
        {QStringLiteral("acMeasureInfo"), &TfmMain::acMeasureInfoExecute},
        {QStringLiteral("acMeasureReset"), &TfmMain::acMeasureResetExecute},
        {QStringLiteral("acMeasureChooseExperiment"), &TfmMain::acMeasureChooseExperimentExecute},
        {QStringLiteral("acDataReport"), &TfmMain::acDataReportExecute},
        {QStringLiteral("acMeasureFlash"), &TfmMain::acMeasureFlashExecute},
        {QStringLiteral("acMeasureOnce"), &TfmMain::acMeasureOnceExecute},
        {QStringLiteral("acMeasureOnceTimeout"), &TfmMain::acMeasureOnceTimeoutExecute},
        {QStringLiteral("acMeasureParams"), &TfmMain::acMeasureParamsExecute},
        {QStringLiteral("acMeasureID"), &TfmMain::acMeasureIDExecute},
        {QStringLiteral("acMeasureCmd"), &TfmMain::acMeasureCmdExecute},
        {QStringLiteral("acWindowCascade"), &TfmMain::acWindowCascadeExecute},
        {QStringLiteral("acWindowTileHorizontal"), &TfmMain::acWindowTileHorizontalExecute},
        {QStringLiteral("acWindowTileVertical"), &TfmMain::acWindowTileVerticalExecute},
        {QStringLiteral("acWindowCloseAll"), &TfmMain::acWindowCloseAllExecute},
        {QStringLiteral("acHelpContent"), &TfmMain::acHelpContentExecute},
        {QStringLiteral("acHelpAbout"), &TfmMain::acHelpAboutExecute},
        {QStringLiteral("acMeasureStart"), &TfmMain::acMeasureStartExecute},
        {QStringLiteral("acMeasureStop"), &TfmMain::acMeasureStopExecute},
        {QStringLiteral("acMeasureTest"), &TfmMain::acMeasureTestExecute},
        {QStringLiteral("acMeasureTable"), &TfmMain::acMeasureTableExecute},
        {QStringLiteral("acMeasureTableExport"), &TfmMain::acMeasureTableExportExecute},
        {QStringLiteral("acDataProcess"), &TfmMain::acDataProcessExecute},
        {QStringLiteral("acDataPreProcess"), &TfmMain::acDataPreProcessExecute},
        {QStringLiteral("acServiceRunExt"), &TfmMain::acServiceRunExtExecute},
        {QStringLiteral("acMeasureCamera"), &TfmMain::acMeasureCameraExecute},
    };
    for (const MainActionRow &row : MainActionTable()) {
        const QString name = QString::fromLatin1(row.name);
        // Parented to the main window, which owns it.
        auto *action = new QAction(QString::fromUtf8(row.caption), this);
        action->setObjectName(name);
        action->setShortcuts(shortcutsOf(row));
        action->setShortcutContext(Qt::ApplicationShortcut);
        // With no hint, the tool tip is the caption without its mnemonic markers: a caption
        // "&Exit" gives the tip "Exit". The status tip stays the hint, even when it is empty.
        action->setToolTip(QString::fromUtf8(row.hint).isEmpty()
                               ? QString(action->text()).remove(QLatin1Char('&'))
                               : QString::fromUtf8(row.hint));
        action->setStatusTip(QString::fromUtf8(row.hint));
        action->setIcon(ShellIcon(QString::fromLatin1(row.icon)));
        action->setIconVisibleInMenu(true);
        action->setCheckable(row.checkable);
        // Only rows in the Ready state start enabled, and only they can be connected below. Other
        // rows stay disabled and have no handler.
        action->setEnabled(row.state == ActionState::Ready);
        const auto handler = handlers.find(name);
        if (row.state == ActionState::Ready && handler != handlers.end()) {
            const auto method = handler->second;
            // The method pointer is captured by value, so each action calls its own handler, and
            // the call runs inside guarded.
            connect(action, &QAction::triggered, this,
                    [this, method] { guarded([this, method] { (this->*method)(); }); });
        }
        // Every action reacts to its shortcut, also those without a menu item or button.
        addAction(action);
        m_actions[name] = action;
    }
    // The report belongs to a work: there is none before one is chosen.
    Action(QStringLiteral("acDataReport"))->setEnabled(false);
    // These keys hold in every window; a sensor window's own action with the same key takes
    // it instead while the focus is in that window.
    new tShortcutResolver(this);
}

// Builds the menus in the fixed order listed below and fills each with the actions of the table
// rows assigned to it, in table order. It looks actions up by name, so createActions must have run
// first.
void TfmMain::createMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("mmMain"));
    const struct {
        MainMenu menu;
        const char *name;
    } menus[] = {
        {MainMenu::File, "miFile"},     {MainMenu::Measure, "miMeasure"}, {MainMenu::Service, "miService"},
        {MainMenu::Window, "miWindow"}, {MainMenu::Help, "miHelp"},
    };
    for (const auto &m : menus) {
        QMenu *menu = bar->addMenu(MainMenuCaption(m.menu));
        menu->setObjectName(QString::fromLatin1(m.name));
        if (m.menu == MainMenu::File) {
            // The language submenu is created empty, as the first entry of File, and kept in
            // miFileLanguage.
            miFileLanguage = menu->addMenu(QStringLiteral("&Язык"));
            miFileLanguage->setObjectName(QStringLiteral("miFileLanguage"));
        }
        bool first = true;
        for (const MainActionRow &row : MainActionTable()) {
            if (row.menu != m.menu)
                continue;
            // A separator is skipped before a menu's first item, so no menu starts with a line.
            // File is the exception: its first action follows the language submenu, and the
            // separator divides the two.
            if (row.menuSeparatorBefore && (!first || m.menu == MainMenu::File))
                menu->addSeparator();
            menu->addAction(Action(QString::fromLatin1(row.name)));
            first = false;
        }
    }
}

// Builds the fixed, icon-only tool bar from MainToolBarTable. The mode box is created here and
// placed wherever the table names "cbMode".
void TfmMain::createToolBar()
{
    tbMain = addToolBar(QStringLiteral("tbMain"));
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setMovable(false);
    tbMain->setIconSize(QSize(24, 24));
    tbMain->setToolButtonStyle(Qt::ToolButtonIconOnly);

    cbMode = new QComboBox(tbMain);
    cbMode->setObjectName(QStringLiteral("cbMode"));
    // The order of these items fixes the indices that MergeWindowData compares with ModeYX (4) and
    // ModeYXByKey (5).
    cbMode->addItems({QStringLiteral("Зависимость от времени"), QStringLiteral("Ввод данных по нажатию"),
                      QStringLiteral("Ввод данных с переменным шагом"),
                      QStringLiteral("Ввод абсциссы вручную"),
                      QStringLiteral("Зависимость одного от другого "),
                      QStringLiteral("Зависимость одного от другого (по нажатию)")});
    cbMode->setCurrentIndex(0);

    for (const ToolBarRow &row : MainToolBarTable()) {
        const QString item = QString::fromLatin1(row.item);
        // A leading dash marks a separator whose object name is the rest of the item, so "-sep1"
        // gives a separator named "sep1".
        if (item.startsWith(QLatin1Char('-'))) {
            tbMain->addSeparator()->setObjectName(item.mid(1));
        } else if (item == QLatin1String("cbMode")) {
            tbMain->addWidget(cbMode)->setObjectName(item);
        } else if (QAction *action = Action(item)) {
            tbMain->addAction(action);
            // Each button is named "tb" plus the action name after its first two characters, so
            // "acFileExit" gives "tbFileExit"; applyHiddenSet can match that name.
            if (QWidget *button = tbMain->widgetForAction(action))
                button->setObjectName(QStringLiteral("tb") + item.mid(2));
        }
    }
}

// Hides and disables every action named in MainHiddenSet, then hides any tool-bar item whose item
// name or button name is in the set. It reads tbMain, so createToolBar must have run.
void TfmMain::applyHiddenSet()
{
    for (const char *hidden : MainHiddenSet()) {
        const QString name = QString::fromLatin1(hidden);
        if (QAction *action = Action(name)) {
            action->setVisible(false);
            action->setEnabled(false);
        }
        // Tool-bar items: separators and the mode box by their own names, buttons by theirs.
        for (QAction *item : tbMain->actions()) {
            QWidget *button = tbMain->widgetForAction(item);
            // A separator or the mode box matches by its item name, and an action button by its
            // "tb" name. Only an item-name match also disables the item, so a match on a button
            // name alone hides without disabling.
            if (item->objectName() == name || (button && button->objectName() == name)) {
                item->setVisible(false);
                if (item->objectName() == name)
                    item->setEnabled(false);
            }
        }
    }
}

// Recomputes the enabled state of each Ready, non-hidden action. The inputs are whether a
// measurement runs, whether any device is open, whether MDI children exist, and the chosen work.
void TfmMain::UpdateActions()
{
    // A suspension keeps every action off until it is resumed.
    if (m_actions.empty() || m_suspendCount > 0)
        return;
    QAction *stop = Action(QStringLiteral("acMeasureStop"));
    // A running measurement is read from the Stop action's enabled state, not asked of the
    // devices.
    const bool measuring = stop && stop->isEnabled();
    const bool devices = !m_devices.empty();
    const bool children = m_mdi && !m_mdi->subWindowList().isEmpty();
    for (const MainActionRow &row : MainActionTable()) {
        const QString name = QString::fromLatin1(row.name);
        QAction *action = Action(name);
        // Skipped rows keep whatever state createActions or applyHiddenSet gave them.
        if (row.state != ActionState::Ready || inHiddenSet(name))
            continue;
        // Starts true, so a Ready action that no branch below names is enabled.
        bool enabled = true;
        // Each name takes the first branch that matches. Device commands need a device and no
        // measurement. Connect is off only while devices measure. The report and the external run
        // need a chosen work, where -1 means none. A true return from updatePumpAction ends the
        // chain for that name. The acWindow actions need at least one MDI child. Camera is on only
        // while no camera window is open.
        if (name == QLatin1String("acMeasureList") || name == QLatin1String("acMeasureInfo") ||
            name == QLatin1String("acMeasureReset") || name == QLatin1String("acMeasureParams") ||
            name == QLatin1String("acMeasureFlash"))
            enabled = devices && !measuring;
        else if (name == QLatin1String("acDataReport"))
            enabled = m_experimentID != -1;
        else if (name == QLatin1String("acMeasureConnect"))
            enabled = !(devices && measuring);
        else if (name == QLatin1String("acMeasureChooseExperiment"))
            enabled = !measuring;
        else if (updatePumpAction(name, devices, enabled))
            ;
        else if (name.startsWith(QLatin1String("acWindow")))
            enabled = children;
        else if (name == QLatin1String("acServiceRunExt"))
            enabled = m_experimentID >= 0 && dmMain &&
                      !dmMain->Experiments.Get(m_experimentID)
                           .Process.Value(QStringLiteral("ExternalApp"))
                           .isEmpty();
        else if (name == QLatin1String("acMeasureCamera"))
            enabled = acMeasureCameraUpdate();
        else if (name == QLatin1String("acDataProcess"))
            enabled = m_experimentID >= 0 && ProcessWindow() && ProcessWindow()->GetVisiblePageCount() > 0;
        else if (name == QLatin1String("acDataPreProcess"))
            enabled = acDataPreProcessUpdate();
        // Every Ready, unhidden row is written on each call. An action its own handler disabled is
        // therefore switched back on here if its rule allows.
        action->setEnabled(enabled);
    }
    // The point actions, once a manual mode has shown them.
    if (Action(QStringLiteral("acMeasureSavePoint"))->isVisible())
        acMeasureSavePointUpdate();
}
