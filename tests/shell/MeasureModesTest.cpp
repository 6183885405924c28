// Measurement modes of the main window: the abscissa and step of the point actions, the
// pending-point bits that the sensor windows take, the windows a manual mode closes and the
// axis captions of those that stay.
#include "ShellFixture.h"

#include "measure/BinMeasureMDIFM.h"
#include "measure/CalibratedSensorFM.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/InputQuery.h"
#include "shell/MainFM.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace
{

class MeasureModesTest : public ::testing::Test
{
protected:
    MeasureModesTest()
    {
        main = std::make_unique<TfmMain>();
        mode = main->findChild<QComboBox *>(QStringLiteral("cbMode"));
    }
    ~MeasureModesTest() override { SetInputQueryHook(nullptr); }

    template <typename Window> Window *Open(int tag, const QString &model)
    {
        auto *window = new Window;
        window->setWindowTitle(QString::number(tag) + QStringLiteral(" : ") + model);
        window->Tag = tag;
        main->MdiArea()->addSubWindow(window)->show();
        return window;
    }
    void SetMode(int index)
    {
        mode->setCurrentIndex(index);
        main->cbModeChange();
    }
    // The user's answers to the input box, in order; an empty optional cancels.
    void Answer(QList<std::optional<QString>> answers)
    {
        SetInputQueryHook([this, answers](const QString &, const QString &prompt, QString &value) mutable {
            prompts.append(prompt + QStringLiteral(" [") + value + QLatin1Char(']'));
            if (answers.isEmpty() || !answers.front())
                return false;
            value = *answers.takeFirst();
            return true;
        });
    }

    TestProgramFolder folder{{"UseFTDI=0", "UseCDC=0", "UseHID=0", "UseBLE=0", "Timeout=0"}};
    BoxRecorder boxes;
    std::unique_ptr<TfmMain> main;
    QComboBox *mode = nullptr;
    QStringList prompts;
};

} // namespace

TEST_F(MeasureModesTest, PressesMoveTheAbscissaByTheirMode)
{
    // Mode 1: one per press.
    SetMode(MeasureMode::ByPress);
    for (int i = 0; i < 3; ++i)
        main->acMeasureSavePointExecute();
    EXPECT_EQ(main->Abscissa(), 3);
    EXPECT_EQ(main->Step(), 1);

    // Mode 2 in a fresh program: the first press adds the old step 0.
    auto fresh = std::make_unique<TfmMain>();
    fresh->findChild<QComboBox *>(QStringLiteral("cbMode"))->setCurrentIndex(MeasureMode::VariableStep);
    Answer({QStringLiteral("2,5"), QStringLiteral("2.5")});
    fresh->acMeasureSavePointExecute();
    fresh->acMeasureSavePointExecute();
    EXPECT_EQ(fresh->Abscissa(), 2.5);
    EXPECT_EQ(fresh->Step(), 2.5);
    EXPECT_EQ(prompts.last(),
              QStringLiteral("Подтвердите значение шага: [2,5]").replace(',', DecimalSeparator()));
    fresh->acMeasureDropPointExecute();
    EXPECT_EQ(fresh->Abscissa(), 0);

    // Mode 3: an entry that is no number is asked for again; Cancel takes nothing.
    SetMode(MeasureMode::TypedAbscissa);
    prompts.clear();
    Answer({QStringLiteral("abc"), QStringLiteral(" 7.25 ")});
    main->acMeasureSavePointExecute();
    EXPECT_EQ(main->Abscissa(), 7.25);
    EXPECT_EQ(prompts, (QStringList{"Введите значение абциссы: []", "Введите значение абциссы: [abc]"}));
    Answer({std::nullopt});
    const quint32 pending = main->PendingPoints();
    main->acMeasureSavePointExecute();
    EXPECT_EQ(main->Abscissa(), 7.25);
    EXPECT_EQ(main->PendingPoints(), pending);
}

TEST_F(MeasureModesTest, TwoPressesGiveAWindowOnePointAndNoneToItsNeighbour)
{
    auto *first = Open<TfmCalibratedSensor>(0, QStringLiteral("R647"));
    auto *second = Open<TfmCalibratedSensor>(1, QStringLiteral("R647"));
    SetMode(MeasureMode::ByPress);
    EXPECT_EQ(first->Plot0->BottomAxis()->Caption(), QStringLiteral("Номер"));
    EXPECT_TRUE(first->Line0->PointsVisible());
    first->StartMeasure();
    second->StartMeasure();
    first->AddData({5}, 0); // the first value always makes a point
    second->AddData({1}, 0);

    main->acMeasureSavePointExecute();
    main->acMeasureSavePointExecute();
    first->AddData({6, 7, 8}, 0);
    ASSERT_EQ(first->Line0->Count(), 2);
    EXPECT_EQ(first->Line0->X(1), 2);
    EXPECT_EQ(first->Line0->Y(1), 8); // the live preview of the next point
    // The neighbour's bit is its own: the two presses give it one point as well.
    second->AddData({2, 3}, 0);
    EXPECT_EQ(second->Line0->Count(), 2);
    EXPECT_EQ(main->PendingPoints(), 0u);

    double x = 0;
    EXPECT_FALSE(main->TakeSavePoint(x, 0, 0));
    EXPECT_EQ(x, 2);
    // List indexes 32 apart share a bit.
    main->acMeasureSavePointExecute();
    EXPECT_TRUE(main->TakeSavePoint(x, 32, 0));
    EXPECT_FALSE(main->TakeSavePoint(x, 0, 0));

    main->acMeasureDropPointExecute();
    EXPECT_EQ(first->Line0->Count(), 1);
    EXPECT_EQ(second->Line0->Count(), 1);
    EXPECT_EQ(main->Abscissa(), 2); // three presses, one drop
}

TEST_F(MeasureModesTest, ManualModesCloseTwoStateWindowsAndTimeModeRestoresTheAxes)
{
    auto *calibrated = Open<TfmCalibratedSensor>(0, QStringLiteral("R647"));
    QPointer<TfmBinMeasureMDI> gate = Open<TfmBinMeasureMDI>(1, QStringLiteral("G348"));
    SetMode(MeasureMode::TypedAbscissa);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gate.isNull());
    EXPECT_EQ(calibrated->Plot0->BottomAxis()->Caption(), QStringLiteral("Значение"));
    EXPECT_TRUE(main->Action(QStringLiteral("acMeasureSavePoint"))->isVisible());
    EXPECT_FALSE(main->Action(QStringLiteral("acMeasureSavePoint"))->isEnabled()); // no measurement runs

    SetMode(MeasureMode::Time);
    EXPECT_EQ(calibrated->Plot0->BottomAxis()->Caption(), QStringLiteral("t, c"));
    EXPECT_FALSE(calibrated->Line0->PointsVisible());
    EXPECT_FALSE(main->Action(QStringLiteral("acMeasureSavePoint"))->isVisible());
    EXPECT_EQ(main->XListIndex(), -100);
}
