// Keys that two actions claim: Alt+X ("Выход..." and a sensor window's "Ось X"), Ctrl+Alt+Z
// (the device parameters and a three-axis sensor's zero levels) and Alt+С ("Выбор
// эксперимента..." and the accelerator of two menus). A sensor window's own action takes the
// key while the focus is in that window; elsewhere the main window's action does, before its
// menus, and Qt never reports an ambiguous shortcut. An emulated hub carries a D377 and an
// N347; keys go to the focused widget.
#include "SensorHubFixture.h"

#include "emulator/sensors/motion/MotionModels.h"
#include "measure/MeasureMDIFM.h"
#include "platform/widgets/InputQuery.h"
#include "sensors/motion/ThreeAxisWindow.h"

#include <QAction>
#include <QDialog>
#include <QTest>
#include <QTreeWidget>

namespace
{

// The Cyrillic "С", on the key of the Latin C: "Выбор эксперимента..." takes Alt+С as well as Alt+C.
constexpr Qt::Key kCyrillicEs = Qt::Key(0x0421);

QStringList &ambiguities()
{
    static QStringList list;
    return list;
}

QtMessageHandler g_previousHandler = nullptr;

void recordAmbiguity(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.contains(QLatin1String("Ambiguous shortcut")))
        ambiguities().append(text);
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

class SharedShortcutsTest : public SensorHubFixture
{
public:
    static constexpr int kThreeAxisPort = 2;

    void SetUp() override
    {
        SetUpHub();
        emu::AddMotionSensor(hub.Engine(), kThreeAxisPort, "N347");
        ASSERT_NO_FATAL_FAILURE(StartHub());
        MakeMain();
        main->resize(1200, 800);
        main->show();
        main->Timer("tmStartup")->stop(); // the test searches itself
        // The actions' dialogs end at once: the test sees which action ran.
        TfmThreeAxisWindow::SetZeroDialogHook([](TfmSetZero &) {});
        SetInputQueryHook([](const QString &, const QString &, QString &) { return false; });
        QObject::connect(&closeDialogs, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        closeDialogs.start(20);
        ambiguities().clear();
        g_previousHandler = qInstallMessageHandler(recordAmbiguity);
    }
    void TearDown() override
    {
        qInstallMessageHandler(g_previousHandler);
        closeDialogs.stop();
        SetInputQueryHook(nullptr);
        TfmThreeAxisWindow::SetZeroDialogHook(nullptr);
        EXPECT_TRUE(ambiguities().isEmpty()) << ambiguities().join(QLatin1Char('\n')).toStdString();
        SensorHubFixture::TearDown();
    }

    // Records `name` each time the action runs.
    void Watch(QAction *action, const QString &name)
    {
        QObject::connect(action, &QAction::triggered, [this, name] { ran.append(name); });
    }
    // Focuses `widget` (nothing when null) and presses the key there (in the main window
    // when null); the names of the actions that ran. The exit question is answered with No.
    QStringList Press(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        // A dialog that closed may leave no window active.
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        if (widget)
            widget->setFocus(Qt::OtherFocusReason);
        else if (QApplication::focusWidget())
            QApplication::focusWidget()->clearFocus();
        EXPECT_EQ(QApplication::focusWidget(), widget);
        QWidget *target = widget ? widget : main.get();
        ran.clear();
        BoxRecorder::answers() = {QMessageBox::No};
        if (key > 0xff)
            QTest::sendKeyEvent(QTest::Click, target, key, QString(QChar(key)), modifiers);
        else
            QTest::keyClick(target, key, modifiers);
        BoxRecorder::answers().clear();
        return ran;
    }
    // A widget inside the window that takes the focus.
    static QWidget *FocusableIn(QWidget *window)
    {
        for (QWidget *child : window->findChildren<QWidget *>())
            if (child->isVisible() && child->isEnabled() && (child->focusPolicy() & Qt::ClickFocus))
                return child;
        return nullptr;
    }

    QTimer closeDialogs;
    QStringList ran;
};

} // namespace

TEST_F(SharedShortcutsTest, TheFocusedSensorWindowTakesItsOwnKeysAndTheMainWindowTheRest)
{
    Watch(main->Action(QStringLiteral("acFileExit")), QStringLiteral("exit"));
    // Without sensor windows.
    EXPECT_EQ(Press(nullptr, Qt::Key_X, Qt::AltModifier), QStringList{QStringLiteral("exit")});
    EXPECT_EQ(BoxRecorder::boxes().size(), 1);

    main->acMeasureConnectExecute();
    TfmMeasureMDI *d377 = main->FindMeasureWindow(kSensorPort);
    auto *n347 = dynamic_cast<TfmThreeAxisWindow *>(main->FindMeasureWindow(kThreeAxisPort));
    ASSERT_NE(d377, nullptr);
    ASSERT_NE(n347, nullptr);
    Watch(main->Action(QStringLiteral("acMeasureParams")), QStringLiteral("params"));
    Watch(d377->acChangeXLimits, QStringLiteral("D377 X axis"));
    Watch(n347->acChangeXLimits, QStringLiteral("N347 X axis"));
    Watch(main->Action(QStringLiteral("acMeasureChooseExperiment")), QStringLiteral("choose"));
    Watch(n347->acToolsSetZero, QStringLiteral("N347 zero"));
    QWidget *inD377 = FocusableIn(d377);
    QWidget *inN347 = FocusableIn(n347);
    ASSERT_NE(inD377, nullptr);
    ASSERT_NE(inN347, nullptr);

    const struct {
        const char *focus;
        QWidget *widget;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *runs;
    } cases[] = {
        {"D377", inD377, Qt::Key_X, Qt::AltModifier, "D377 X axis"},
        {"N347", inN347, Qt::Key_X, Qt::AltModifier, "N347 X axis"},
        {"sensor list", main->SensorList(), Qt::Key_X, Qt::AltModifier, "exit"},
        {"nothing", nullptr, Qt::Key_X, Qt::AltModifier, "exit"},
        {"N347", inN347, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier, "N347 zero"},
        {"D377", inD377, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier, "params"},
        {"sensor list", main->SensorList(), Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier, "params"},
        // The menus "&Сервис" and "&Справка" have the same key as their accelerator.
        {"sensor list", main->SensorList(), kCyrillicEs, Qt::AltModifier, "choose"},
        {"D377", inD377, kCyrillicEs, Qt::AltModifier, "choose"},
        {"nothing", nullptr, kCyrillicEs, Qt::AltModifier, "choose"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.focus) + ", " +
                     QKeySequence(c.key | c.modifiers).toString().toStdString());
        EXPECT_EQ(Press(c.widget, c.key, c.modifiers), QStringList{QString::fromUtf8(c.runs)});
    }
    EXPECT_TRUE(main->isVisible());
}
