// The generic and pressure windows: the range choice of Y347 on the wire, the second line
// cleared at a start, and the legend box drawn only for series with a legend.
#include "measure/MeasureWindowFixture.h"
#include "platform/plot/XYPlot.h"
#include "sensors/SensorWindowClasses.h"
#include "sensors/calibrated/Y547FM.h"

#include <QComboBox>
#include <QImage>

namespace
{

class PressureWindowTest : public MeasureWindowTest
{
protected:
    // The model goes into slot 1 and the canned replies are set before the window is created, so
    // the limit queries made during Init are answered with 0 and 20. Tag 1 matches the "1 : "
    // title.
    std::unique_ptr<TfmY547> Make(const QString &model)
    {
        host.models[1] = model;
        host.replies = {{"MIN_VALUE=?", "0"}, {"MAX_VALUE=?", "20"}};
        std::unique_ptr<TfmMeasureMDI> made = CreateSensorWindow(QStringLiteral("TfmY547"));
        std::unique_ptr<TfmY547> window(dynamic_cast<TfmY547 *>(made.release()));
        window->setWindowTitle(QStringLiteral("1 : ") + model);
        window->Tag = 1;
        window->Init();
        return window;
    }
};

TEST_F(PressureWindowTest, Y347ChoosesItsRangeByTheSensorsTables)
{
    auto window = Make("Y347");
    EXPECT_FALSE(window->cbRange->isHidden());
    // Clears the traffic from Init, so only the commands caused by the choice are compared.
    host.sent.clear();
    window->cbRange->setCurrentIndex(1);
    // setCurrentIndex does not emit QComboBox::activated, so the signal is emitted by hand as the
    // user's choice would.
    window->cbRange->activated(1); // the user's choice
    EXPECT_EQ(host.sent,
              (std::vector<SentCommand>{{"TABLE=U", 0}, {"MIN_VALUE=?", 39}, {"MAX_VALUE=?", 39}}));
    // 20 is the canned reply to MAX_VALUE=?.
    EXPECT_EQ(window->MaxY, 20);
    window->acTableBaseExecute();
    EXPECT_EQ(window->cbRange->currentIndex(), 0);
    window->acTableUserExecute();
    EXPECT_EQ(window->cbRange->currentIndex(), 1);

    // Only Y347 offers the range choice, and the box is hidden for Y547 and Y647.
    for (const char *model : {"Y547", "Y647"})
        EXPECT_TRUE(Make(QString::fromLatin1(model))->cbRange->isHidden()) << model;
}

TEST_F(PressureWindowTest, StartClearsTheSecondLineAndLocksTheRange)
{
    auto window = Make("Y347");
    window->Line1->AddXY(1, 2);
    window->Line1->SetCaption(QStringLiteral("ЧСС"));
    window->StartMeasure();
    EXPECT_EQ(window->Line1->Count(), 0);
    EXPECT_TRUE(window->Line1->Caption().isEmpty());
    EXPECT_FALSE(window->cbRange->isEnabled());
    window->StopMeasure();
    EXPECT_TRUE(window->cbRange->isEnabled());
}

TEST_F(PressureWindowTest, LegendBoxOnlyForSeriesWithALegend)
{
    auto window = Make("Y547");
    window->resize(600, 400);
    window->show();
    window->Line0->AddXY(1, 100);
    window->Line1->AddXY(1, 120);
    // Reads a pixel just inside the top left of the plot field. The grey 0xC0C0C0 is expected
    // there only while a series has a caption.
    auto boxPixel = [&] {
        const QRect field = window->Plot0->FieldRect();
        return window->Plot0->ToImage().pixelColor(field.left() + 10, field.top() + 9);
    };
    EXPECT_NE(boxPixel(), QColor(0xC0, 0xC0, 0xC0));
    window->Line1->SetCaption(QStringLiteral("Пульс"));
    EXPECT_EQ(boxPixel(), QColor(0xC0, 0xC0, 0xC0));
}

TEST(GenericWindowTest, MadeForItsClassName)
{
    // Even an unknown class name gives a window.
    EXPECT_NE(CreateSensorWindow(QStringLiteral("TfmUnknown")), nullptr);
}

} // namespace
