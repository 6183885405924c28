// The main window without devices: its actions and menus, the exit question, the language
// menu, the status panels and the device period dialog.
#include "ShellFixture.h"

#include "catalogue/ExperimentFM.h"
#include "catalogue/MainDM.h"
#include "core/Device.h"
#include "core/FtdiStandInDevice.h"
#include "core/Settings.h"
#include "emulator/PtyEmulator.h"
#include "platform/LanguageFile.h"
#include "platform/StringTable.h"
#include "platform/TextCodec.h"
#include "shell/InputQuery.h"
#include "shell/MainActions.h"
#include "shell/MainFM.h"
#include "shell/StatusPanels.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace
{

// Returns the texts of the top-level menu bar entries, in menu order.
QStringList menuTitles(QMenuBar *bar)
{
    QStringList titles;
    for (QAction *action : bar->actions())
        titles.append(action->text());
    return titles;
}

// Every action reachable through the main menu, submenus included.
QList<QAction *> menuActions(QMenu *menu)
{
    // Goes down into submenus recursively, so the list holds every nested item as well.
    QList<QAction *> all;
    for (QAction *action : menu->actions()) {
        all.append(action);
        if (action->menu())
            all.append(menuActions(action->menu()));
    }
    return all;
}

} // namespace

TEST(MainWindowActions, CaptionsShortcutsAndPlaces)
{
    TestProgramFolder folder({"UseFTDI=0"});
    TfmMain main;
    const struct {
        const char *name, *caption, *shortcut;
    } cases[] = {
        {"acFileExit", "Выход...", "Alt+X"},
        {"acHelpAbout", "&О программе...", "Ctrl+F1"},
        {"acHelpContent", "&Справка...", "F1"},
        {"acMeasureConnect", "Подключение...", ""},
        {"acMeasureInfo", "&Устройства...", "Ctrl+I"},
        {"acMeasureReset", "&Сброс", ""},
        {"acMeasureTest", "&Тестирование...", ""},
        {"acMeasureList", "&Опрос портов...", "Ctrl+L"},
        {"acMeasureStart", "&Старт", "Ctrl+S"},
        {"acMeasureStop", "С&топ", "Ctrl+T"},
        {"acMeasureChooseExperiment", "Выбор эксперимента...", "Alt+C"},
        {"acMeasureCamera", "&Камера...", ""},
        {"acDataProcess", "Обработка", ""},
        {"acDataPreProcess", "&Представление", ""},
        {"acDataReport", "&Отчет", ""},
        {"acServiceRunExt", "&Запуск внешней программы", ""},
        {"acWindowCascade", "&Каскад", ""},
        {"acWindowTileHorizontal", "Мозаика &горизонтальная", ""},
        {"acWindowTileVertical", "Мозаика &вертикальная", ""},
        {"acWindowCloseAll", "&Закрыть все", ""},
        {"acServiceContinue", "&Продолжить кривую...", ""},
        {"acMeasureSavePoint", "&Запомнить", "Space"},
        {"acMeasureDropPoint", "&Удалить", "Backspace"},
        {"acMeasureOnce", "&Периодические измерения...", ""},
        {"acMeasureOnceTimeout", "&Интервал...", ""},
        {"acMeasureTable", "&Таблица...", ""},
        {"acMeasureTableExport", "&Экспорт...", ""},
        {"acMeasureFlash", "&Прошивка...", "Ctrl+Alt+X"},
        {"acMeasureParams", "&Параметры...", "Ctrl+Alt+Z"},
        {"acMeasureID", "acMeasureID", "Ctrl+Alt+A"},
        {"acMeasureCmd", "acMeasureCmd", "Ctrl+Alt+C"},
        {"acServiceSetup", "&Настройки...", ""},
        {"acServiceEditExperiments", "&Редактор экспериементов...", ""},
    };
    // The table and the case list must be the same size, so every action in the table is checked
    // here.
    EXPECT_EQ(MainActionTable().size(), std::size(cases));
    for (const auto &c : cases) {
        QAction *action = main.Action(QString::fromLatin1(c.name));
        ASSERT_NE(action, nullptr) << c.name;
        EXPECT_EQ(action->text(), QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(action->shortcut().toString(), QString::fromLatin1(c.shortcut)) << c.name;
    }
    // The chooser carries a second key sequence, held at index 1 of its shortcuts.
    EXPECT_EQ(main.Action("acMeasureChooseExperiment")->shortcuts().value(1),
              QKeySequence(QStringLiteral("Alt+С")));
    EXPECT_EQ(main.Action("acMeasureConnect")->statusTip(),
              QStringLiteral("Осуществить поиск устройств и подключиться к к ним"));
    EXPECT_EQ(main.Action("acMeasureInfo")->statusTip(),
              QStringLiteral("Получить информацию о подключенных устройствах"));

    EXPECT_EQ(menuTitles(main.menuBar()),
              (QStringList{"&Файл", "&Измерения", "&Сервис", "&Окно", "&Справка"}));
    QList<QAction *> inMenus;
    for (QAction *menu : main.menuBar()->actions())
        inMenus.append(menuActions(menu->menu()));
    // The service consoles are reached by their shortcuts only.
    for (const char *console : {"acMeasureParams", "acMeasureID", "acMeasureCmd"}) {
        EXPECT_FALSE(inMenus.contains(main.Action(console))) << console;
        EXPECT_TRUE(main.actions().contains(main.Action(console))) << console;
    }
    EXPECT_TRUE(inMenus.contains(main.Action("acFileExit")));
    EXPECT_NE(main.findChild<QMenu *>("miFileLanguage"), nullptr);
}

TEST(MainWindowActions, EnabledStateAndHiddenSet)
{
    TestProgramFolder folder({"UseFTDI=0"});
    TfmMain main;
    // The hidden set: invisible and disabled, also after an update.
    main.UpdateActions();
    for (const char *name :
         {"acMeasureSavePoint", "acMeasureDropPoint", "acServiceContinue", "acMeasureTable",
          "acMeasureTableExport", "acMeasureOnce", "acMeasureOnceTimeout"}) {
        EXPECT_FALSE(main.Action(name)->isVisible()) << name;
        EXPECT_FALSE(main.Action(name)->isEnabled()) << name;
    }
    auto *toolBar = main.findChild<QToolBar *>("tbMain");
    ASSERT_NE(toolBar, nullptr);
    for (QAction *item : toolBar->actions()) {
        const QString name = item->objectName();
        // Only these three toolbar items are checked; the others may be shown.
        if (name == "cbMode" || name == "tbSeparator6" || name == "tbSeparator3") {
            EXPECT_FALSE(item->isVisible()) << name.toStdString();
        }
    }
    // Actions that need devices, a measurement or data stay disabled at start; the service
    // setup has no handler at all.
    for (const char *name :
         {"acMeasureStart", "acMeasureStop", "acMeasureTest", "acDataProcess",
          "acDataPreProcess", "acDataReport", "acServiceRunExt", "acMeasureFlash", "acServiceSetup"})
        EXPECT_FALSE(main.Action(name)->isEnabled()) << name;
    // Without devices the device services wait; without child windows the window actions do.
    for (const char *name :
         {"acMeasureList", "acMeasureInfo", "acMeasureReset", "acMeasureParams", "acWindowCascade",
          "acWindowTileHorizontal", "acWindowTileVertical", "acWindowCloseAll"})
        EXPECT_FALSE(main.Action(name)->isEnabled()) << name;
    // The camera action waits only for an open camera window.
    for (const char *name :
         {"acMeasureConnect", "acFileExit", "acHelpAbout", "acMeasureChooseExperiment", "acMeasureCamera"})
        EXPECT_TRUE(main.Action(name)->isEnabled()) << name;
}

TEST(MainWindow, FieldsFromTheSettingsAndTheStartState)
{
    // A timeout that is not a number leaves the 1000 ms default. An empty ExperimentsListFile0
    // gives no catalogue, and only file 0 is used when several are listed.
    const struct {
        QStringList settings;
        int btInterval;
        const char *catalogue;
    } cases[] = {
        {{"UseFTDI=0"}, 1000, "experiments.txt"},
        {{"CheckBluetoothTimeout=250"}, 250, "experiments.txt"},
        {{"CheckBluetoothTimeout=abc", "ExperimentsListFile0="}, 1000, ""},
        {{"ExperimentsListFile0=works\\list.txt", "ExperimentsListFile1=other.txt"}, 1000, "works\\list.txt"},
    };
    for (const auto &c : cases) {
        TestProgramFolder folder(c.settings);
        TfmMain main;
        EXPECT_EQ(main.Timer("tmBT")->interval(), c.btInterval);
        EXPECT_EQ(main.CatalogueFileName(), QString::fromUtf8(c.catalogue));
        // -1 means no experiment has been chosen.
        EXPECT_EQ(main.GetExperimentID(), -1);
        EXPECT_EQ(main.windowTitle(), QStringLiteral("Велтрин"));
        // No timer runs before the window is shown.
        for (const char *timer : {"tmTime", "tmStartTime", "tmStartup", "tmOnce", "tmBT"})
            EXPECT_FALSE(main.Timer(timer)->isActive()) << timer;
        // The sensor panel starts rolled in, its list disabled.
        EXPECT_FALSE(main.IsSensorPanelExpanded());
        EXPECT_EQ(main.PanelButton()->text(), QStringLiteral("»"));
        EXPECT_FALSE(main.SensorList()->isEnabled());
        // One click rolls the panel out and turns the arrow around.
        main.PanelButton()->click();
        EXPECT_TRUE(main.IsSensorPanelExpanded());
        EXPECT_EQ(main.PanelButton()->text(), QStringLiteral("«"));
    }
}

TEST(MainWindow, ShowingStartsTheClockAndTheStartUpTimer)
{
    TestProgramFolder folder({"UseFTDI=0"});
    BoxRecorder boxes;
    TfmMain main;
    // Showing the window starts the 500 ms clock and the one-shot start-up timer.
    main.show();
    EXPECT_TRUE(main.Timer("tmTime")->isActive());
    EXPECT_EQ(main.Timer("tmTime")->interval(), 500);
    EXPECT_TRUE(main.Timer("tmStartup")->isActive());
    // Panel 2 shows that no port is in use, panel 3 the measuring time from zero, and panel 4 the
    // clock.
    EXPECT_EQ(main.StatusPanel(2)->text(), QStringLiteral("<НЕТ>"));
    EXPECT_EQ(main.StatusPanel(3)->text(), QStringLiteral("00:00.0"));
    EXPECT_FALSE(main.StatusPanel(4)->text().isEmpty());
    // The start-up timer runs once: the search (nothing enabled: string 10001), then stops.
    ASSERT_TRUE(WaitUntil([] { return !BoxRecorder::boxes().isEmpty(); }, 5000));
    EXPECT_FALSE(main.Timer("tmStartup")->isActive());
    EXPECT_EQ(BoxRecorder::boxes().first().text, LoadStr(10001));
}

// F1 without a help file beside the program says so, naming the file it looked for.
TEST(MainWindow, HelpWithoutItsFileNamesTheMissingFile)
{
    TestProgramFolder folder({"UseFTDI=0"});
    BoxRecorder boxes;
    TfmMain main;
    main.Action("acHelpContent")->trigger();
    ASSERT_EQ(BoxRecorder::boxes().size(), 1);
    const ShownBox &box = BoxRecorder::boxes().first();
    // The message gives the full path of Veltrin.hlp in the program folder.
    EXPECT_TRUE(box.text.contains(folder.path("Veltrin.hlp"))) << box.text.toStdString();
    EXPECT_EQ(box.caption, LoadStr(Caption::Error));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
}

// Coming back to the program brings its modal window to the front, also one without an
// owner that another window of the program lies over.
TEST(MainWindow, ActivationBringsTheModalWindowToTheFront)
{
    TestProgramFolder folder({"UseFTDI=0"});
    BoxRecorder boxes;
    TfmMain main;
    QDialog dialog;
    bool covered = false, front = false;
    // While the dialog is modal, another window is made active, and then the main window's
    // activation handler must put the dialog back in front.
    OnNextModal([&](QWidget *modal) {
        QWidget other;
        other.show();
        other.activateWindow();
        covered = WaitUntil([&] { return QApplication::activeWindow() == &other; }, 2000);
        main.aeMainActivate();
        front = WaitUntil([&] { return QApplication::activeWindow() == modal; }, 2000);
        // Rejecting ends exec so the test goes on.
        static_cast<QDialog *>(modal)->reject();
    });
    dialog.exec();
    EXPECT_TRUE(covered);
    EXPECT_TRUE(front);
}

TEST(MainWindow, ClosingAsksWithNoAsDefaultAndFreesTheDevices)
{
    // One device on address 0x21 of FtdiStandIn and one on the serial hub, so the connection finds
    // two.
    FtdiStandIn standIn;
    emu::SensorEmulator *single = standIn.Add(0x21);
    ASSERT_NE(single, nullptr);
    single->SetForm(emu::ProtocolForm::Older);
    emu::PtyEmulator hub;
    ASSERT_TRUE(hub.Start());
    TestProgramFolder folder({"UseFTDI=1", "UseCDC=1", "Timeout=0", "SerialPorts=" + hub.Path()});
    TfmMain main;
    main.acMeasureConnectExecute();
    ASSERT_EQ(main.Devices().size(), 2u);
    main.show();

    struct Seen {
        QString text, title;
        bool defaultIsNo = false;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    } seen;
    // Sets up the next modal box to record its text, title, default button and icon, and then to
    // press the given button.
    auto answer = [&seen](QMessageBox::StandardButton button) {
        OnNextModal([&seen, button](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr);
            seen = {box->text(), box->windowTitle(), box->defaultButton() == box->button(QMessageBox::No),
                    box->icon()};
            box->button(button)->click();
        });
    };
    answer(QMessageBox::No);
    // "No" refuses the close and keeps the devices attached.
    EXPECT_FALSE(main.close());
    EXPECT_EQ(seen.text, LoadStr(5003));
    EXPECT_EQ(seen.title, QStringLiteral("Выход из программы"));
    EXPECT_TRUE(seen.defaultIsNo);
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.Devices().size(), 2u);

    answer(QMessageBox::Yes);
    // "Yes" closes the window, frees both devices, drops the settings and stops the clock.
    EXPECT_TRUE(main.close());
    EXPECT_TRUE(main.Devices().empty());
    EXPECT_EQ(main.Settings(), nullptr);
    EXPECT_FALSE(main.Timer("tmTime")->isActive());
    // The devices were freed: their links are closed.
    const FtdiStandInLine line = standIn.Line(0x21);
    // The line is closed, and every open was matched by a close.
    EXPECT_FALSE(line.open);
    EXPECT_EQ(line.closes, line.opens);
}

TEST(MainWindowLanguage, MenuOfLanguagesAndTheChosenOne)
{
    // The English file is written in Windows-1251 and translates the exit action, the language
    // menu and string 5003.
    const QByteArray english =
        ToCp1251(QStringLiteral("[Language]\r\nLanguageID=1033\r\n[fmMain]\r\nacFileExit.Caption=E&xit..."
                                "\r\nmiFileLanguage.Caption=&Language\r\n"
                                "[Strings]\r\n5003=Quit?\r\n"));
    const struct {
        const char *name;
        bool withFile;
        const char *languageID;
        QStringList items;
        int marked;
        const char *exitCaption;
    } cases[] = {
        {"no language files", false, "1033", {"Russian (Russia)"}, 0, "Выход..."},
        {"English chosen", true, "1033", {"Russian (Russia)", "English (United States)"}, 1, "E&xit..."},
        {"file of the chosen language missing",
         true,
         "1058",
         {"Russian (Russia)", "English (United States)"},
         0,
         "Выход..."},
        {"no setting", true, nullptr, {"Russian (Russia)", "English (United States)"}, 0, "Выход..."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList settings = {"UseFTDI=0"};
        if (c.languageID)
            settings.append(QStringLiteral("LanguageID=") + c.languageID);
        TestProgramFolder folder(settings);
        if (c.withFile) {
            QFile file(folder.path("english.lng"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(english);
        }
        {
            TfmMain main;
            QMenu *menu = main.findChild<QMenu *>("miFileLanguage");
            QStringList items;
            int marked = -1;
            for (int i = 0; i < menu->actions().size(); ++i) {
                QAction *item = menu->actions()[i];
                // Menu items are named miFileLanguage0, 1, ... in catalog order.
                EXPECT_EQ(item->objectName(), QStringLiteral("miFileLanguage%1").arg(i));
                items.append(item->text());
                if (item->isChecked())
                    marked = i;
            }
            EXPECT_EQ(items, c.items);
            EXPECT_EQ(marked, c.marked);
            EXPECT_EQ(main.LanguageIndex(), c.marked);
            EXPECT_EQ(main.Action("acFileExit")->text(), QString::fromUtf8(c.exitCaption));
            // String 5003 is replaced only while English is the current language.
            EXPECT_EQ(LoadStr(5003) == QStringLiteral("Quit?"), c.marked == 1);
        }
        // The current language is program-wide, so each case clears it to start from the built-in
        // table.
        SetCurrentLanguage(nullptr);
    }
}

TEST(MainWindowLanguage, ChoosingAnotherLanguageSavesItForTheNextStart)
{
    TestProgramFolder folder({"UseFTDI=0", "LanguageID=1049"});
    {
        QFile file(folder.path("kazakh.lng"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Language]\r\nLanguageID=1087\r\n[fmMain]\r\nacFileExit.Caption=Shygu\r\n");
    }
    BoxRecorder boxes;
    TfmMain main;
    QMenu *menu = main.findChild<QMenu *>("miFileLanguage");
    ASSERT_EQ(menu->actions().size(), 2);

    // The marked item: nothing saved, nothing asked.
    menu->actions()[0]->trigger();
    EXPECT_TRUE(BoxRecorder::boxes().isEmpty());
    EXPECT_TRUE(folder.settingsText().contains("LanguageID=1049"));
    EXPECT_TRUE(menu->actions()[0]->isChecked());

    menu->actions()[1]->trigger();
    // Choosing another language writes its identifier to the settings at once.
    EXPECT_TRUE(folder.settingsText().contains("LanguageID=1087")) << folder.settingsText().toStdString();
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    ASSERT_EQ(BoxRecorder::boxes().size(), 1);
    EXPECT_EQ(BoxRecorder::boxes()[0].text, QStringLiteral("Reastart application to apply changes."));
    EXPECT_EQ(BoxRecorder::boxes()[0].caption, QStringLiteral("Внимание"));
    EXPECT_EQ(BoxRecorder::boxes()[0].icon, QMessageBox::Information);
    // The interface changes only at the next start.
    EXPECT_EQ(main.Action("acFileExit")->text(), QStringLiteral("Выход..."));
    // Choosing the now-marked item again shows no second notice.
    menu->actions()[1]->trigger();
    EXPECT_EQ(BoxRecorder::boxes().size(), 1);
}

TEST(StatusPanels, WidthsFollowTheSampleTexts)
{
    // Measures each text at 10 pixels per character.
    const auto tenPerChar = [](const QString &text) { return int(text.size()) * 10; };
    const struct {
        int bar;
        QList<QString> texts;
        QList<int> widths;
    } cases[] = {
        {1000, {"hint", "", "COM1", "00:00.0", "12:00:00"}, {580, 0, 165, 105, 150}},
        {1000, {"", "abc", "", "", ""}, {550, 30, 165, 105, 150}},
        {300, {"", "", "", "", ""}, {0, 0, 165, 105, 150}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StatusPanelWidths(c.bar, c.texts, tenPerChar), c.widths);
}

TEST(MainWindowParams, ReadsAndSetsTheDevicePeriodOfEveryDevice)
{
    FtdiStandIn standIn;
    emu::SensorEmulator *single = standIn.Add(0x31);
    ASSERT_NE(single, nullptr);
    single->SetForm(emu::ProtocolForm::Older);
    // The device answers " 500 ", and the hub answers "10000".
    single->SetFault("FREQ=?", emu::Fault::Replace(emu::SensorEmulator::Pad39(" 500 ")));
    emu::PtyEmulator hub;
    hub.Engine().SetFault("FREQ=?", emu::Fault::Replace(emu::SensorEmulator::Pad39("10000")));
    ASSERT_TRUE(hub.Start());
    TestProgramFolder folder({"UseFTDI=1", "UseCDC=1", "Timeout=0", "SerialPorts=" + hub.Path()});
    BoxRecorder boxes;
    TfmMain main;
    main.acMeasureConnectExecute();
    ASSERT_EQ(main.Devices().size(), 2u);

    QStringList proposed;
    QStringList entries = {"0", "abc", "200"};
    // The hook takes the place of the input dialog. It records each proposed value, returns the
    // queued entries, and returns false (Cancel) once the queue is empty.
    SetInputQueryHook([&](const QString &caption, const QString &prompt, QString &value) {
        EXPECT_EQ(caption, QStringLiteral("Ввод данных"));
        EXPECT_EQ(prompt, QStringLiteral("Введите частоту:"));
        proposed.append(value);
        if (entries.isEmpty())
            return false; // Cancel at the second device
        value = entries.takeFirst();
        return true;
    });
    QList<int> periods;
    QObject::connect(&main, &TfmMain::DevicePeriodChanged, [&](int period) { periods.append(period); });
    main.Action("acMeasureParams")->trigger();
    // Clears the hook so later dialogs are shown normally.
    SetInputQueryHook(nullptr);

    // Each wrong entry asks again with what was typed; Cancel goes on with the next device.
    EXPECT_EQ(proposed, (QStringList{"500", "0", "abc", "10000"}));
    // The change signal fires once, for the only period that was set.
    EXPECT_EQ(periods, (QList<int>{200}));
    EXPECT_EQ(single->Requests().constLast().text, QByteArray("FREQ=200"));
    EXPECT_EQ(hub.Engine().Requests().constLast().text, QByteArray("FREQ=?"));
    EXPECT_TRUE(BoxRecorder::boxes().isEmpty());

    // A device that does not tell its period ends the dialog with an error.
    single->SetFault("FREQ=?", emu::Fault::Silence());
    main.Action("acMeasureParams")->trigger();
    ASSERT_EQ(BoxRecorder::boxes().size(), 1);
    EXPECT_EQ(BoxRecorder::boxes()[0].text, QStringLiteral("Can't get freq."));
    EXPECT_EQ(BoxRecorder::boxes()[0].caption, QStringLiteral("Ошибка"));
}

TEST(MainWindowExperiment, ChooserOpensAfterTheStartUpSearch)
{
    TestProgramFolder folder({"UseFTDI=0"});
    // The default catalogue beside the program.
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(VELTRIN_BIN_DIR "/experiments.txt"), folder.path("experiments.txt")));
    QDir(folder.path(QString())).mkdir(QStringLiteral("scenario"));
    const QDir scenarios(QStringLiteral(VELTRIN_BIN_DIR "/scenario"));
    for (const QString &name : scenarios.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(scenarios.filePath(name), folder.path("scenario/" + name)));
    // The main window expects the global data module to exist, so it is made before the window and
    // freed after the window's scope ends.
    dmMain = new TdmMain;
    BoxRecorder boxes;
    {
        TfmMain main;
        int chosen = -1;
        OnNextModal([&](QWidget *modal) {
            auto *chooser = qobject_cast<TfmExperiment *>(modal);
            ASSERT_NE(chooser, nullptr);
            // Selects items in tree order until one gives an experiment identifier other than -1.
            for (QTreeWidgetItemIterator it(chooser->tvExperiments); *it && chosen == -1; ++it) {
                chooser->tvExperiments->setCurrentItem(*it);
                chosen = chooser->SelectedID();
            }
            chooser->accept();
        });
        main.show();
        // The chooser opens only after the start-up search, so this waits up to 15 s for a choice.
        ASSERT_TRUE(WaitUntil([&] { return main.GetExperimentID() != -1; }, 15000));
        // The search came first: nothing attached.
        ASSERT_FALSE(BoxRecorder::boxes().isEmpty());
        EXPECT_EQ(BoxRecorder::boxes()[0].text, LoadStr(10001));
        EXPECT_EQ(main.GetExperimentID(), chosen);
        EXPECT_EQ(main.windowTitle(), "Велтрин - [" + dmMain->Experiments.Get(chosen).Name + "]");

        // Cancelling the chooser leaves no work chosen.
        OnNextModal([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
        main.Action("acMeasureChooseExperiment")->trigger();
        EXPECT_EQ(main.GetExperimentID(), -1);
        EXPECT_EQ(main.windowTitle(), QStringLiteral("Велтрин"));
    }
    delete dmMain;
    dmMain = nullptr;
}
