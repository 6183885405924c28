// The voltage oscilloscope F347 and the fast sensor S947: Init, the parameters dialogs on
// the wire, the replies that fill them, packets drawn from channel blocks and the
// configurator.
#include "measure/AutoAddLink.h"
#include "platform/NumberFormat.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYLine.h"
#include "platform/plot/XYPlot.h"
#include "sensors/scopes/F347FM.h"
#include "sensors/scopes/S947V2FM.h"
#include "sensors/scopes/ScopeWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableWidget>
#include <QToolButton>

namespace
{

using Sent = std::vector<SentCommand>;

// Appends every command of more to the end of to, in order.
void Append(Sent &to, const Sent &more)
{
    to.insert(to.end(), more.begin(), more.end());
}

// The scope listing as Init and the dialog send it: eight MINMAX queries with reply size 39, then
// SCOPE=? with reply size 1.
Sent ScopeList()
{
    Sent s;
    for (int i = 0; i < 8; ++i)
        s.push_back({"MINMAX " + QString::number(i), 39});
    s.push_back({"SCOPE=?", 1});
    return s;
}

// Each reply below answers the query of the same text whenever the window sends it.
class F347WindowTest : public ScopeWindowTest
{
protected:
    F347WindowTest()
    {
        // With '.' as the decimal separator, a level typed as "1,5" shows whether a comma still
        // goes out as typed.
        SetDecimalSeparator('.');
        host.replies.insert("ADC_REF", "3.3");
        host.replies.insert("ADC_DROP", "4096");
        host.replies.insert("MIN_VALUE=?", "-20");
        host.replies.insert("MAX_VALUE=?", "20");
        host.replies.insert("SAMPLE=?", "100");
        host.replies.insert("HISTORY=?", "0");
        host.replies.insert("CAPTION=?", "U");
        host.replies.insert("UNITS=?", "B");
    }
};

TEST_F(F347WindowTest, InitAndTheParametersDialogOnTheWire)
{
    auto window = Make<TfmF347>("TfmF347", "F347");
    Sent init = FrameworkInit(10);
    Append(init, {{"ADC_REF", 39}, {"ADC_DROP", 39}, {"SAMPLE=100", 0}});
    Append(init, ScopeList());
    Append(init, {{"MODE=?", 1}, {"THRESHOLD=?", 39}, {"DIRECTION=?", 1}, {"SAMPLE=?", 39}});
    EXPECT_EQ(Take(), init);
    // MinY is taken from the MIN_VALUE=? reply of -20.
    EXPECT_EQ(window->MinY, -20);

    // Same choices as in the relay test; the level is typed with a comma.
    ModalAnswers::answer() = [](QDialog *dialog) {
        auto *p = static_cast<TfmF347_Params *>(dialog);
        p->cbVoltPerDiv->setCurrentIndex(2);
        p->cbMode->setCurrentIndex(1);
        p->cbDirection->setCurrentIndex(1);
        p->cbFreq->setCurrentIndex(4);
        p->edLevel->setText("1,5");
        return int(QDialog::Accepted);
    };
    window->acSetParams->trigger();
    // The dialog first queries the seven current settings, then sends the chosen ones. SAMPLE=100
    // goes out twice before SAMPLE=? reads it back.
    Sent expected = {{"MODE=?", 1},       {"THRESHOLD=?", 39}, {"DIRECTION=?", 1}, {"SAMPLE=?", 39},
                     {"HISTORY=?", 39},   {"SCOPE=?", 1},      {"FREQ=?", 39},     {"SCOPE=4", 0},
                     {"MIN_VALUE=?", 39}, {"MAX_VALUE=?", 39}, {"MODE=W", 0}};
    Append(expected, ScopeList());
    Append(expected, {{"DIRECTION=D", 0},
                      {"SAMPLE=100", 0},
                      {"SAMPLE=100", 0},
                      {"SAMPLE=?", 39},
                      {"FREQ=500", 0},
                      {"THRESHOLD=1,5", 0},
                      {"HISTORY=0", 0}});
    EXPECT_EQ(Take(), expected);
    // The frequency item chosen here makes the time axis end at 50.
    EXPECT_DOUBLE_EQ(window->Plot0->BottomAxis()->Max(), 50);

    // A level that is no number is left out; the history goes as typed; nothing is refused.
    RecordedBoxes().clear();
    // Only the level and history change; the combo boxes keep what the first dialog chose.
    ModalAnswers::answer() = [](QDialog *dialog) {
        auto *p = static_cast<TfmF347_Params *>(dialog);
        p->edLevel->setText("x");
        p->edHistory->setText("-3");
        return int(QDialog::Accepted);
    };
    window->acSetParams->trigger();
    const Sent sent = Take();
    ASSERT_FALSE(sent.empty());
    // HISTORY=-3 comes last and a FREQ command comes just before it, so no THRESHOLD command was
    // sent between them for the level "x".
    EXPECT_EQ(sent.back(), (SentCommand{"HISTORY=-3", 0}));
    EXPECT_EQ(sent[sent.size() - 2].command.left(5), QStringLiteral("FREQ="));
    EXPECT_TRUE(RecordedBoxes().empty());
}

TEST_F(F347WindowTest, RangesPeriodAndSampleReplies)
{
    auto window = Make<TfmF347>("TfmF347", "F347");
    // The combo box is emptied so only the two MINMAX replies below can fill it.
    window->cbScope->clear();
    host.replies["MINMAX 3"] = "-2.0,2.0";
    host.replies["MINMAX 4"] = "None.";
    window->SendCommand("MINMAX 3", 39);
    window->SendCommand("MINMAX 4", 39);
    // "None." adds no item; a range reply gives an item in the form "index: [range]".
    ASSERT_EQ(window->cbScope->count(), 1);
    EXPECT_EQ(window->cbScope->itemText(0), "3: [-2.0,2.0]");
    window->Params->cbVoltPerDiv->setCurrentIndex(1);
    host.replies["SCOPE=?"] = "3";
    window->SendCommand("SCOPE=?", 1);
    // The SCOPE=? reply "3" selects the item for range 3, which sits at index 0, and leaves the
    // volts-per-division choice as it was.
    EXPECT_EQ(window->cbScope->currentIndex(), 0);
    EXPECT_EQ(window->Params->cbVoltPerDiv->currentIndex(), 1);

    // FREQ=? selects a sweep only when padded to 39 characters.
    const struct {
        QString reply;
        int item;
    } periods[] = {{QString("1000").leftJustified(39), 5},
                   {"1000", 3},
                   {QString("20").leftJustified(39), 0},
                   {QString("5000").leftJustified(39), 7},
                   {QString("777").leftJustified(39), 3}};
    for (const auto &p : periods) {
        window->Params->cbFreq->setCurrentIndex(3);
        host.replies["FREQ=?"] = p.reply;
        window->SendCommand("FREQ=?", 39);
        EXPECT_EQ(window->Params->cbFreq->currentIndex(), p.item) << p.reply.toStdString();
    }

    // A sample count the list lacks keeps the last valid one.
    host.replies["SAMPLE=?"] = "200";
    window->SendCommand("SAMPLE=?", 39);
    EXPECT_EQ(window->SampleCount, 200);
    host.replies["SAMPLE=?"] = "123";
    window->SendCommand("SAMPLE=?", 39);
    EXPECT_EQ(window->SampleCount, 200);
    EXPECT_EQ(window->Params->cbSample->currentText(), "200");
}

TEST_F(F347WindowTest, PacketsOfChannelZeroOnly)
{
    auto window = Make<TfmF347>("TfmF347", "F347");
    window->StartMeasure();
    // A packet is 101 points; with values 0..100 the first point is 0 and the last point reads
    // 100.
    std::vector<double> packet(101);
    for (int i = 0; i < 101; ++i)
        packet[size_t(i)] = i;
    // Bytes that form no channel block draw nothing.
    window->ParseData(QByteArray(1, char(0xD1)) + "\x1C\x2C");
    EXPECT_EQ(window->Line0->Count(), 0);
    window->ParseData(DecimalBlock(0, packet));
    ASSERT_EQ(window->Line0->Count(), 101);
    // The 101 points span 0 to 1 on the time axis, and the marker sits on the last point, 100.
    EXPECT_DOUBLE_EQ(window->Line0->X(100), 1.0);
    EXPECT_EQ(window->LineMarker0->Tag(), 100);
    // A block that completes two packets draws the newer one; nothing is left behind.
    packet[0] = 7;
    // Two packets back to back, the second starting with 8: seeing 8 at the first point shows the
    // newer packet is drawn, and nothing is left pending on channel 0.
    std::vector<double> two = packet;
    two.insert(two.end(), packet.begin(), packet.end());
    two[101] = 8;
    window->ParseData(DecimalBlock(0, two));
    EXPECT_EQ(window->Line0->Y(0), 8);
    EXPECT_EQ(window->Sweeps.Pending(0), 0u);
    window->StopMeasure();
    QStringList lines;
    window->GetDataAsText(lines);
    // The header pairs the time in ms with the caption and units taken from the CAPTION=? and
    // UNITS=? replies.
    EXPECT_EQ(lines[0], "t, мс\tU, B");
}

TEST_F(F347WindowTest, AutomaticTransferSendsTheLastPointOfEachNewPacketOnce)
{
    auto window = Make<TfmF347>("TfmF347", "F347");
    bool autoAdd = false;
    // The window asks this query whether to transfer automatically; the guard resets it
    // afterwards.
    SetAutoAddQuery([&] { return autoAdd; });
    auto noQuery = qScopeGuard([] { SetAutoAddQuery({}); });
    window->StartMeasure();
    std::vector<double> packet(101, 1.0);
    window->ParseData(DecimalBlock(0, packet)); // drawn while the transfer is off
    autoAdd = true;
    // Two points after a full packet complete nothing, so nothing is chosen yet.
    window->ParseData(DecimalBlock(0, {1, 2})); // completes no packet: nothing sent
    EXPECT_TRUE(window->ChosenPoints.empty());
    // These 99 points finish the packet begun by the two points (2 + 99 = 101), and its last
    // point, 100, is chosen. The next full packet adds 100 once more.
    window->ParseData(DecimalBlock(0, std::vector<double>(99, 1.0)));
    window->ParseData(DecimalBlock(0, packet));
    EXPECT_EQ(window->ChosenPoints, (std::vector<int>{100, 100}));
}

TEST_F(F347WindowTest, ConfiguratorQueriesEveryKeyAndSendsTheLines)
{
    auto window = Make<TfmF347>("TfmF347", "F347");
    EXPECT_EQ(window->acSetCorrector->shortcut(), QKeySequence("Ctrl+Alt+Y"));
    EXPECT_TRUE(window->acCorrector->shortcut().isEmpty());
    // Every corrector key answers its own name in lower case, except LIMIT_0, which answers
    // nothing.
    for (const QString &key : TfmF347::CorrectorKeys())
        host.replies[key + "=?"] = key == "LIMIT_0" ? QString() : key.toLower();
    // Drops the commands sent so far, so the next Take holds only the configurator's traffic.
    Take();
    QStringList shownKeys;
    ModalAnswers::answer() = [&](QDialog *dialog) {
        auto *corrector = static_cast<TfmF347Corrector *>(dialog);
        shownKeys = corrector->Keys();
        corrector->SetValue("ZERO", "2050");
        return int(QDialog::Accepted);
    };
    window->acSetCorrector->trigger();
    const Sent sent = Take();
    // All 17 keys are queried first, then the 16 keys that answered are sent back as lines: ZERO
    // with the edited value, the others as they were read.
    ASSERT_EQ(sent.size(), 17u + 16u);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(sent[size_t(i)], (SentCommand{TfmF347::CorrectorKeys()[i] + "=?", 39}));
    EXPECT_EQ(shownKeys.size(), 16); // LIMIT_0 answered nothing
    EXPECT_EQ(sent[17], (SentCommand{"ZERO=2050", 0}));
    EXPECT_EQ(sent[18], (SentCommand{"LIMIT_1=limit_1", 0}));
    // The configurator is released once it closes, so a later ZERO=? reply is left unhandled.
    EXPECT_EQ(window->Corrector, nullptr);
    // Without an open configurator the replies are not its.
    bool handled = false;
    window->OnGetParam("ZERO=?", "1", handled);
    EXPECT_FALSE(handled);
}

// The S947 reports a value range of -0.5 to 0.5, a packet size of 101 and a start level of 2048 in
// codes.
class S947WindowTest : public ScopeWindowTest
{
protected:
    S947WindowTest()
    {
        SetDecimalSeparator('.');
        host.replies.insert("PACKET_SIZE=?", "101");
        host.replies.insert("MIN_VALUE=?", "-0.5");
        host.replies.insert("MAX_VALUE=?", "0.5");
        host.replies.insert("START_LEVEL=?", "2048");
        host.replies.insert("START_CHANNEL=?", "N");
        host.replies.insert("LEVEL=?", "0");
    }
};

TEST_F(S947WindowTest, InitAsksThePacketSizeTwice)
{
    auto window = Make<TfmS947V2>("TfmS947V2", "S947");
    // PACKET_SIZE=? is asked once before the framework's Init and once after it.
    Sent init = {{"PACKET_SIZE=?", 39}};
    Append(init, FrameworkInit(10));
    Append(init, {{"PACKET_SIZE=?", 39},
                  {"HISTORY_SIZE=?", 39},
                  {"START_LEVEL=?", 39},
                  {"DIRECTION=?", 1},
                  {"LEVEL=?", 1},
                  {"MIN_VALUE=?", 39},
                  {"MAX_VALUE=?", 39},
                  {"START_CHANNEL=?", 1}});
    EXPECT_EQ(Take(), init);
    // The packet field shows 100 for the reply 101, one less than the device count;
    // PACKET_SIZE=101 goes out again when the dialog is confirmed.
    EXPECT_EQ(window->Params->lbePacketSize->text(), "100");
    EXPECT_EQ(window->Params->lbeStartLevel->text(), "0.0001");
    EXPECT_EQ(window->Params->cbMode->currentIndex(), 0);
    EXPECT_FALSE(window->Params->lbeStartLevel->isEnabled());
    EXPECT_DOUBLE_EQ(window->Plot0->BottomAxis()->Max(), 1.0);
}

TEST_F(S947WindowTest, ParametersOnTheWire)
{
    auto window = Make<TfmS947V2>("TfmS947V2", "S947");
    struct Case {
        const char *level;
        int count;
        QString fieldAfter;
    };
    // The level in volts on -0.5..0.5 becomes a count on 0..4095: 0 gives 2047, 0.25 typed with a
    // comma gives 3071 (0.75 × 4095 = 3071.25), and levels outside the range are clipped to 4095
    // or 0, with the field showing the bound.
    const Case cases[] = {
        {"0", 2047, "0"}, {"0.6", 4095, "0.5"}, {"-0.7", 0, "-0.5"}, {"0,25", 3071, "0,25"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        Take();
        ModalAnswers::answer() = [&](QDialog *dialog) {
            auto *p = static_cast<TfmS947_Params *>(dialog);
            p->lbeStartLevel->setText(c.level);
            p->lbeHistory->setText("20");
            p->cbMode->setCurrentIndex(1);
            return int(QDialog::Accepted);
        };
        window->acToolsProperties->trigger();
        EXPECT_EQ(Take(), (Sent{{"PACKET_SIZE=101", 0},
                                {"HISTORY_SIZE=20", 0},
                                {"START_LEVEL=" + QString::number(c.count), 0},
                                {"START_CHANNEL=0", 0},
                                {"DIRECTION=U", 0},
                                {"MIN_FREQ=?", 39},
                                {"MAX_FREQ=?", 39}}));
        EXPECT_EQ(window->Params->lbeStartLevel->text(), c.fieldAfter);
    }
    // A packet field that is no integer is refused: nothing sent, the field as before.
    ModalAnswers::answer() = [](QDialog *dialog) {
        // A packet size that is no integer is refused with one message box and no command.
        static_cast<TfmS947_Params *>(dialog)->lbePacketSize->setText("abc");
        return int(QDialog::Accepted);
    };
    window->acToolsProperties->trigger();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(window->Params->lbePacketSize->text(), "100");
    EXPECT_EQ(RecordedBoxes().size(), 1u);
}

TEST_F(S947WindowTest, PacketsFromPiecesAndTheIntegrationMode)
{
    auto window = Make<TfmS947V2>("TfmS947V2", "S947");
    window->StartMeasure();
    std::vector<double> samples(202);
    for (int i = 0; i < 202; ++i)
        samples[size_t(i)] = 2000 + i;
    // Two blocks of 60 samples: the first completes no packet; after the second, one 101-point
    // packet is drawn and 19 samples wait.
    for (int at = 0; at < 120; at += 60) {
        window->ParseData(
            DecimalBlock(0, std::vector<double>(samples.begin() + at, samples.begin() + at + 60)));
        EXPECT_EQ(window->Line0->Count(), at == 0 ? 0 : 101);
    }
    EXPECT_EQ(window->Sweeps.Pending(0), 19u);
    EXPECT_DOUBLE_EQ(window->Line0->X(100), 1.0);
    // Codes are scaled onto the reported range: 2000 / 4095 - 0.5.
    EXPECT_DOUBLE_EQ(window->Line0->Y(0), 2000 / 4095.0 - 0.5);
    window->StopMeasure();

    Take();
    window->sbLevel->setChecked(true);
    window->sbLevelClick();
    // The acknowledgement of "LEVEL=1" reaches the LEVEL handler too, which sets the mode up.
    EXPECT_EQ(Take(), (Sent{{"LEVEL=1", 0},
                            {"MIN_VALUE=?", 39},
                            {"MAX_VALUE=?", 39},
                            {"MIN_FREQ=?", 39},
                            {"MAX_FREQ=?", 39},
                            {"FREQ=?", 39},
                            {"MIN_VALUE=?", 39},
                            {"MAX_VALUE=?", 39}}));
    EXPECT_EQ(window->Plot0->LeftAxis()->Caption(), "д Б");
    EXPECT_EQ(window->Plot0->BottomAxis()->Caption(), "t, c");
    // In the level mode each value is drawn at once; with this Period the three points lie 0.1
    // apart on the time axis.
    window->Period = 100000;
    window->StartMeasure();
    window->ParseData(DecimalBlock(0, {40, 41, 42}));
    ASSERT_EQ(window->Line0->Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(window->Line0->X(i), 0.1 * i, 1e-12);
    window->StopMeasure();
    QStringList lines;
    window->GetDataAsText(lines);
    EXPECT_EQ(lines[0], "t, c\tУровень");
}

} // namespace
