/*
 * Runs the single-channel ion window. For the activity and concentration quantities the sensor is
 * set to give the exponent, and the window's conversion, keyed by the box index and ModelCode,
 * reshapes the replies. The reply handlers store the range, caption and units in the base's
 * channel-0 fields. A standard-addition panel sits beside the plot. Set turns the sample and
 * standard data into dC, then during a measurement three presses of Save record Ex, E1 and E2 from
 * the newest point, and the third press computes Z and Cx. Double-clicking the panel toggles a
 * test mode that uses the values as typed.
 */
#include "sensors/ion/R8X1FM.h"

#include "core/Exceptions.h"
#include "core/Functions.h"
#include "core/LogFile.h"
#include "measure/SensorTableEditing.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/MessageBox.h"
#include "sensors/ion/IonConversions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// Format of the numbers the panel shows: at least one decimal and up to six.
const QString AdditionFormat = QStringLiteral("0.0#####");

// A number of the panel, typed with either decimal separator.
double panelNumber(const QLineEdit *edit)
{
    // The text's decimal separator is normalised before parsing, so both separators are accepted.
    return StrToFloatLocal(FixDecimalSeparator(edit->text()));
}

QString formatted(double value)
{
    return FormatFloat(AdditionFormat, value, DecimalSeparator());
}
} // namespace

TfmR8X1::TfmR8X1(QWidget *parent) : TfmIonSelective(1, parent)
{
    Ch(0).cbCh->addItems({QStringLiteral("Потенциал электрода"), QStringLiteral("Показатель активности"),
                          QStringLiteral("Активность"), QStringLiteral("Концентрация")});
    Ch(0).cbCh->setCurrentIndex(0);

    // The checkbox sits on the window's control bar, not on the panel it shows.
    chAddition = new QCheckBox(QStringLiteral("Метод добавок"), cbMDI);
    chAddition->setObjectName(QStringLiteral("chAddition"));
    AddToControlBar(chAddition);
    buildAdditionPanel();

    // Turns a member handler into the callable that ExactReplies stores.
    auto bind = [this](void (TfmR8X1::*handler)(const QString &, const QString &, bool &)) {
        return [this, handler](const QString &c, const QString &r, bool &h) { (this->*handler)(c, r, h); };
    };
    ExactReplies.Add(QStringLiteral("MIN_VALUE0=?"), bind(&TfmR8X1::OnGetMinValue0));
    ExactReplies.Add(QStringLiteral("MAX_VALUE0=?"), bind(&TfmR8X1::OnGetMaxValue0));
    ExactReplies.Add(QStringLiteral("TABLE0=?"), bind(&TfmR8X1::OnGetTable0));
    ExactReplies.Add(QStringLiteral("SENSOR0=?"), bind(&TfmR8X1::OnGetSensor0));
    ExactReplies.Add(QStringLiteral("CAPTION0=?"), bind(&TfmR8X1::OnGetCaption0));
    ExactReplies.Add(QStringLiteral("UNITS0=?"), bind(&TfmR8X1::OnGetUnits0));

    connect(acToolsCalibrate, &QAction::triggered, this,
            [this] { Guarded([this] { acToolsCalibrateExecute(); }); });
    connect(chAddition, &QCheckBox::clicked, this, [this] { chAdditionClick(); });
    connect(bbSet, &QPushButton::clicked, this, [this] { Guarded([this] { bbSetClick(); }); });
    connect(bbSave, &QPushButton::clicked, this, [this] { Guarded([this] { bbSaveClick(); }); });
}

TfmR8X1::~TfmR8X1()
{
    pnAddition->removeEventFilter(this);
}

void TfmR8X1::buildAdditionPanel()
{
    pnAddition = new QWidget(this);
    pnAddition->setObjectName(QStringLiteral("pnAddition"));
    // A fixed width keeps the plot's share of the row stable when the panel appears.
    pnAddition->setFixedWidth(190);
    // The filter catches a double click on the panel, which toggles test mode.
    pnAddition->installEventFilter(this);
    auto *form = new QFormLayout(pnAddition);
    auto *title = new QLabel(QStringLiteral("Метод добавок"), pnAddition);
    title->setAlignment(Qt::AlignCenter);
    form->addRow(title);
    auto field = [&](const char *name, const QString &label, const QString &hint, bool readOnly) {
        auto *edit = new QLineEdit(pnAddition);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setToolTip(hint);
        edit->setReadOnly(readOnly);
        form->addRow(label, edit);
        return edit;
    };
    lbeCo =
        field("lbeCo", QStringLiteral("Cо ="), QStringLiteral("Концентрация стандартного раствора"), false);
    lbeVo =
        field("lbeVo", QStringLiteral("Vо ="), QStringLiteral("Объём порции стандартного раствора"), false);
    lbeVx = field("lbeVx", QStringLiteral("Vx ="), QStringLiteral("Объём пробы"), false);
    bbSet = new QPushButton(QStringLiteral("Установить"), pnAddition);
    bbSet->setObjectName(QStringLiteral("bbSet"));
    form->addRow(bbSet);
    // dC, Z and Cx are results and read-only. Ex, E1 and E2 stay editable so that test mode can
    // use typed values.
    lbeDeltaC = field("lbeDeltaC", QStringLiteral("dC ="), QString(), true);
    lbeEx = field("lbeEx", QStringLiteral("Ex ="), QString(), false);
    lbeE1 = field("lbeE1", QStringLiteral("E1 ="), QString(), false);
    lbeE2 = field("lbeE2", QStringLiteral("E2 ="), QString(), false);
    lbeZ = field("lbeZ", QStringLiteral("Z ="), QString(), true);
    lbeCx = field("lbeCx", QStringLiteral("Cx ="), QString(), true);
    bbSave = new QPushButton(QStringLiteral("Запомнить"), pnAddition);
    bbSave->setObjectName(QStringLiteral("bbSave"));
    form->addRow(bbSave);
    // The panel stays hidden until the checkbox shows it.
    pnAddition->hide();

    // The panel stands at the right of the plot.
    XYPlot *plot = Ch(0).Plot;
    // The plot is moved out of the client layout into a row beside the panel; stretch 1 gives it
    // all the remaining width.
    ClientLayout()->removeWidget(plot);
    auto *row = new QWidget(this);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(plot, 1);
    h->addWidget(pnAddition);
    ClientLayout()->addWidget(row, 1);
}

double TfmR8X1::ConvertValue(double v) const
{
    // The conversion depends on the chosen quantity's index and on ModelCode.
    return ConvertIonValue(Ch(0).cbCh->currentIndex(), v, ModelCode);
}

QString TfmR8X1::LeftCaption() const
{
    return Ch(0).Plot->LeftAxis()->Caption();
}

// --- Replies --------------------------------------------------------------------------------

void TfmR8X1::OnGetMinValue0(const QString &, const QString &reply, bool &handled)
{
    double min = StrToFloatLocal(FixDecimalSeparator(reply.trimmed()));
    const int quantity = Ch(0).cbCh->currentIndex();
    // Activity and concentration scales start at 0 whatever the sensor reports. The minimum is not
    // converted, unlike the maximum below.
    if (quantity == IonQuantity::Activity || quantity == IonQuantity::Concentration)
        min = 0;
    // Channel 0's range lives in MinY and MaxY, so the other end is kept from there.
    SetYRange(min, MaxY);
    handled = true;
}

void TfmR8X1::OnGetMaxValue0(const QString &, const QString &reply, bool &handled)
{
    SetYRange(MinY, ConvertValue(StrToFloatLocal(FixDecimalSeparator(reply.trimmed()))));
    handled = true;
}

void TfmR8X1::OnGetTable0(const QString &, const QString &reply, bool &handled)
{
    if (!TakeTableReply(0, reply))
        return;
    // TakeTableReply accepts any single character, but only 'B' or 'U' become TableLetter. Any
    // other letter leaves the previous letter for calibration.
    if (reply == QLatin1String("B") || reply == QLatin1String("U"))
        TableLetter = reply[0];
    handled = true;
}

void TfmR8X1::OnGetSensor0(const QString &, const QString &reply, bool &)
{
    // handled is never set for this reply.
    TakeSensorReply(0, reply);
}

void TfmR8X1::OnGetCaption0(const QString &, const QString &reply, bool &handled)
{
    QString caption = reply.trimmed();
    // Wraps the sensor's caption by quantity; for example, a reply of "X" becomes "p(X)" for the
    // exponent and "С(X)" for activity or concentration.
    switch (Ch(0).cbCh->currentIndex()) {
    case IonQuantity::Exponent:
        caption = QStringLiteral("p(") + caption + QLatin1Char(')');
        break;
    case IonQuantity::Activity:
    case IonQuantity::Concentration:
        caption = QStringLiteral("С(") + caption + QLatin1Char(')');
        break;
    default:
        break;
    }
    ValueCaption = caption;
    handled = true;
}

void TfmR8X1::OnGetUnits0(const QString &, const QString &reply, bool &handled)
{
    Units = reply.trimmed();
    // For activity and concentration, the fixed units replace whatever the sensor replied.
    if (Ch(0).cbCh->currentIndex() == IonQuantity::Activity)
        Units = QStringLiteral("моль/л");
    else if (Ch(0).cbCh->currentIndex() == IonQuantity::Concentration)
        Units = QStringLiteral("мг/л");
    ApplyChannelCaption(0);
    handled = true;
}

// --- Commands -------------------------------------------------------------------------------

void TfmR8X1::Init()
{
    LogToProgramLog("TfmR8X1::Init Start");
    TfmIonSelective::Init();
    // The quantity is asked first, then the table, range, caption and units; the units reply
    // applies the caption.
    SendCommand(QStringLiteral("SENSOR0=?"), 39);
    SendCommand(QStringLiteral("TABLE0=?"), 1);
    AskChannelRange(0);
    SendCommand(QStringLiteral("CAPTION0=?"), 39);
    SendCommand(QStringLiteral("UNITS0=?"), 39);
    LogToProgramLog("TfmR8X1::Init Stop");
}

void TfmR8X1::QuantityChanged(int)
{
    const int index = Ch(0).cbCh->currentIndex();
    // -1 (no item) or any index outside the four quantities throws.
    if (index < IonQuantity::Potential || index > IonQuantity::Concentration)
        throw Exception(QStringLiteral("Unknown sensor state"));
    // Only the potential allows the addition method. setChecked does not emit clicked, so
    // chAdditionClick is called by hand to hide the panel.
    chAddition->setEnabled(index == IonQuantity::Potential);
    chAddition->setChecked(false);
    chAdditionClick();
    PlotAxis *left = Ch(0).Plot->LeftAxis();
    // Potential and exponent are sent as their own index. Activity and concentration both set the
    // sensor to 1, so index 3 sends "SENSOR0=1" and switches the axis to exponent labels.
    if (index <= IonQuantity::Exponent) {
        SendCommand(QStringLiteral("SENSOR0=%1").arg(index), 0);
        left->SetLabelFormat(QStringLiteral("###0.##"));
    } else {
        // The sensor gives the exponent; the window derives the rest from it.
        SendCommand(QStringLiteral("SENSOR0=1"), 0);
        left->SetLabelFormat(QStringLiteral("0.00E+00"));
    }
    left->SetCaption(Ch(0).cbCh->currentText());
    // The whole channel state is asked for again, because caption, units and range depend on the
    // quantity.
    SendCommand(QStringLiteral("TABLE0=?"), 1);
    AskChannelRange(0);
    SendCommand(QStringLiteral("CAPTION0=?"), 39);
    SendCommand(QStringLiteral("UNITS0=?"), 39);
}

void TfmR8X1::TableClicked(int, QChar letter)
{
    (letter == QLatin1Char('U') ? Ch(0).tbUser : Ch(0).tbBase)->setChecked(true);
    SendCommand(QStringLiteral("TABLE0=%1").arg(letter), 0);
    AskChannelRange(0);
    // Remembered as the table that calibration will open.
    TableLetter = letter;
}

void TfmR8X1::acToolsCalibrateExecute()
{
    // A false return opens nothing.
    if (!tSensorTableEditing::AskTableToEdit(this, TableLetter))
        return;
    // Unlike R847, this command is "OPEN " and the letter, without a channel or electrode.
    EditSensorTable(QStringLiteral("OPEN ") + TableLetter, TableLetter);
    AskChannelRange(0);
}

void TfmR8X1::TableRangeWritten(double min, double max)
{
    // Channel 0's range is the base's Y range.
    SetYRange(min, max);
}

// --- Measuring ------------------------------------------------------------------------------

void TfmR8X1::setInputsEnabled(bool on)
{
    const QPalette palette = QApplication::palette();
    for (QWidget *w : std::initializer_list<QWidget *>{bbSet, lbeCo, lbeVo, lbeVx}) {
        w->setEnabled(on);
        QPalette p = w->palette();
        // Disabled inputs take the button colour as their background, and enabling restores the
        // application's base colour.
        p.setColor(QPalette::Base, on ? palette.color(QPalette::Base) : palette.color(QPalette::Button));
        w->setPalette(p);
    }
}

void TfmR8X1::StartMeasure()
{
    TfmIonSelective::StartMeasure();
    setInputsEnabled(false);
    // Earlier results are cleared and the step reset, so each run starts again with Ex.
    for (QLineEdit *e : {lbeEx, lbeE1, lbeE2, lbeZ, lbeCx})
        e->clear();
    AdditionStep = 0;
}

void TfmR8X1::StopMeasure()
{
    TfmIonSelective::StopMeasure();
    setInputsEnabled(true);
}

void TfmR8X1::ShowStatus()
{
    const XYLine *line = Ch(0).Line;
    // ShowStatus is called only after a block that left points, so last is at least 0.
    const int last = line->Count() - 1;
    SetStatusText(LeftCaption() + QStringLiteral(" = ") + Fy(line->Y(last)) + QLatin1Char('\t') + XCaption() +
                  QStringLiteral(" = ") + Fx(line->X(last)));
}

void TfmR8X1::ShowLineReadout(int, int index)
{
    const XYLine *line = Ch(0).Line;
    const double x = line->X(index);
    const QString first = LeftCaption() + QStringLiteral(" = ") + Fy(line->Y(index));
    // dx is measured from the reference marker's position.
    lbData->setText(first + QStringLiteral("\r\n") + XCaption() + QStringLiteral(" = ") + Fx(x) +
                    QStringLiteral("\r\nd") + XCaption() + QStringLiteral(" = ") +
                    Fx(x - Ch(0).Static->Position()));
    lbData->show();
    SetStatusText(first);
}

void TfmR8X1::GetDataAsText(QStringList &lines)
{
    const XYLine *line = Ch(0).Line;
    lines.append(XCaption() + QLatin1Char('\t') + LeftCaption());
    for (int i = 0; i < line->Count(); ++i)
        lines.append(Fx(line->X(i)) + QLatin1Char('\t') + Fy(line->Y(i)));
}

// --- Standard addition ----------------------------------------------------------------------

void TfmR8X1::chAdditionClick()
{
    pnAddition->setVisible(chAddition->isChecked());
    // The layout is refit after the panel shows or hides.
    FormResize();
}

void TfmR8X1::bbSetClick()
{
    const double co = panelNumber(lbeCo);
    const double vo = panelNumber(lbeVo);
    const double vx = panelNumber(lbeVx);
    // No value comes back when the volumes sum to zero, as the warning says; dC then keeps its
    // previous text.
    const std::optional<double> deltaC = AdditionDeltaC(co, vo, vx);
    if (!deltaC) {
        ShowMessage(this, QStringLiteral("Сумма объёмов пробы и порции раствора не может быть равна нулю."),
                    Caption::Warning, QMessageBox::Warning);
        return;
    }
    lbeDeltaC->setText(formatted(*deltaC));
    ShowMessage(this,
                QStringLiteral("Запустите измерения, Погрузите электроды в пробу и\r\nкогда показания "
                               "стабилизируются, нажмите кнопку «Запомнить»"),
                Caption::Information, QMessageBox::Information);
}

void TfmR8X1::computeAddition()
{
    const double ex = panelNumber(lbeEx);
    const double e1 = panelNumber(lbeE1);
    const double e2 = panelNumber(lbeE2);
    const double co = panelNumber(lbeCo);
    const double vo = panelNumber(lbeVo);
    const double vx = panelNumber(lbeVx);
    // Z and Cx are cleared first, so a failed step leaves them empty.
    lbeZ->clear();
    lbeCx->clear();
    // No value comes back when E1 equals Ex, as the warning says.
    const std::optional<double> z = AdditionRatioZ(ex, e1, e2);
    if (!z) {
        ShowMessage(this,
                    QStringLiteral("Потенциал после первой добавки равен потенциалу пробы (E1 = Ex): "
                                   "концентрацию пробы определить нельзя."),
                    Caption::Warning, QMessageBox::Warning);
        return;
    }
    lbeZ->setText(formatted(*z));
    const std::optional<double> deltaC = AdditionDeltaC(co, vo, vx);
    const std::optional<double> r = SolveAdditionRatio(*z);
    if (!deltaC || !r) {
        ShowMessage(this,
                    QStringLiteral("Для Z = %1 уравнение метода добавок не имеет решения: концентрацию пробы "
                                   "определить нельзя.")
                        .arg(formatted(*z)),
                    Caption::Warning, QMessageBox::Warning);
        return;
    }
    // For example, dC 0.1 and r 0.5 give Cx = 0.2.
    lbeCx->setText(formatted(*deltaC / *r));
}

void TfmR8X1::bbSaveClick()
{
    // Set is enabled only while idle, because StartMeasure disables it, so Save works only during
    // a measurement.
    if (bbSet->isEnabled()) {
        ShowMessage(this, QStringLiteral("Запустите измерения для работы с методом добавок."),
                    Caption::Warning, QMessageBox::Warning);
        return;
    }
    // An empty dC means Set has not been pressed yet.
    if (lbeDeltaC->text().isEmpty()) {
        ShowMessage(this,
                    QStringLiteral("Установите характеристики проб и раствора для работы с методом добавок."),
                    Caption::Warning, QMessageBox::Warning);
        return;
    }
    // In test mode nothing is read from the line; the typed Ex, E1 and E2 are used.
    if (!AdditionTest) {
        const XYLine *line = Ch(0).Line;
        if (line->Count() == 0) {
            ShowMessage(this, QStringLiteral("Измеренного значения ещё нет: дождитесь первой точки."),
                        Caption::Warning, QMessageBox::Warning);
            return;
        }
        const QString value = FloatToStrGeneral(line->Y(line->Count() - 1), DecimalSeparator());
        // Step 0 records Ex and clears the later fields, step 1 records E1, and step 2 records E2.
        if (AdditionStep == 0) {
            lbeEx->setText(value);
            for (QLineEdit *e : {lbeE1, lbeE2, lbeZ, lbeCx})
                e->clear();
        } else if (AdditionStep == 1) {
            lbeE1->setText(value);
        } else {
            lbeE2->setText(value);
        }
    }
    // The third press computes Z and Cx. In test mode the step stays at 2, so each press
    // recomputes from the typed values.
    if (AdditionStep == 2)
        computeAddition();
    if (!AdditionTest)
        AdditionStep = (AdditionStep + 1) % 3;
}

void TfmR8X1::pnAdditionDblClick()
{
    AdditionTest = !AdditionTest;
    if (AdditionTest) {
        ShowMessage(this, QStringLiteral("Test"), Caption::Information, QMessageBox::Information);
        // Test mode jumps to the computing step.
        AdditionStep = 2;
    } else {
        ShowMessage(this, QStringLiteral("Real Data"), Caption::Information, QMessageBox::Information);
    }
}

bool TfmR8X1::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on the panel toggles test mode and is still passed on to the base filter.
    if (watched == pnAddition && event->type() == QEvent::MouseButtonDblClick)
        pnAdditionDblClick();
    return TfmIonSelective::eventFilter(watched, event);
}
