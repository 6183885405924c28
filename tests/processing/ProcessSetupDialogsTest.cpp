// The sub-dialogs of the processing set-up dialog, and what they write back through it:
// column properties and footers, the sensor column name, the column choice, axis limits,
// chart parameters and the choice of fit functions.
#include "IniReadBack.h"
#include "platform/plot/PlotAxis.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/MessageBox.h"
#include "processing/AxisSetupFM.h"
#include "processing/ChartSetupFM.h"
#include "processing/ChooseFunctionsFM.h"
#include "processing/ColumnSelectFM.h"
#include "processing/ColumnSetupFM.h"
#include "processing/ProcessSetupFM.h"
#include "processing/SensorFM.h"
#include "processing/WorkFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// Runs `answer` on the next modal dialog of type T that opens (within five seconds).
template <typename T> void AnswerModal(std::function<void(T *)> answer)
{
    // Polls every 20 ms for the active modal widget of type T and gives up after 250 empty polls,
    // so 250 × 20 ms is the five seconds. The timer and counter live on the heap because the
    // lambda runs after AnswerModal has returned. For this reason, call it before the call whose
    // modal loop opens the dialog, because the timer can only fire inside that loop.
    auto *timer = new QTimer;
    // The poll counter is shared by every copy of the lambda and is freed on the last poll,
    // whether a dialog was found or the time ran out.
    auto *waited = new int(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, answer] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        // Returning here keeps the timer running. The lambda falls through only when a dialog is
        // found or on the 250th poll without one.
        if (!dialog && ++*waited < 250)
            return;
        // The timer is stopped before `answer` runs, so an answer that opens a further modal
        // dialog can queue its own AnswerModal without this timer firing again.
        timer->stop();
        // `deleteLater` rather than `delete`, because this code runs inside the timer's own
        // timeout signal.
        timer->deleteLater();
        delete waited;
        if (dialog)
            answer(dialog);
        else
            ADD_FAILURE() << "no modal " << T::staticMetaObject.className();
    });
    timer->start(20);
}

// Texts of every message box raised through the hook during the current test, in the order shown.
QStringList shownBoxes;
// Stands in for the box itself: records the text and answers Ok at once, so no box waits for a
// click.
QMessageBox::StandardButton recordBox(const QString &text, const QString &, QMessageBox::Icon,
                                      QMessageBox::StandardButtons)
{
    shownBoxes << text;
    return QMessageBox::Ok;
}

class ProcessSetupDialogs : public testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared before the hook is set, so each test sees only the boxes it raised itself.
        shownBoxes.clear();
        SetMessageBoxHook(recordBox);
    }
    void TearDown() override { SetMessageBoxHook(nullptr); }
    // Writes the form to a file in the temporary directory and parses it with the separate ini
    // reader. A read failure is a nonfatal failure, and whatever was parsed is still returned.
    IniSectionsRead saveAndRead(TfmProcessSetup &form)
    {
        const QString path = dir.filePath("001scn.ini");
        form.SaveToFile(path);
        IniSectionsRead read;
        EXPECT_TRUE(ReadBackIni(path, read));
        return read;
    }
    // Each test gets a fresh directory, removed with the fixture, so files from one test never
    // reach another.
    QTemporaryDir dir;
};

TEST_F(ProcessSetupDialogs, ColumnKindsGiveTheirTypeNameAndFormat)
{
    const struct {
        TfmColumnSetup::Kind kind;
        const char *type, *format, *name;
        bool nameEnabled;
    } cases[] = {
        {TfmColumnSetup::Number, "Autoinc", "0", "n", true},
        {TfmColumnSetup::Input, "Float", "0.000", "n", true},
        {TfmColumnSetup::Formula, "Float", "0.000", "n", true},
        {TfmColumnSetup::CameraPicture, "Blob", "", "_Camera_Photo", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        // Built with an empty sensor list; none of these kinds asks for a sensor.
        TfmColumnSetup dialog(nullptr, {});
        dialog.lbeName->setText("n");
        // Calls the type handler directly, as a change in the kind combo box would. CameraPicture
        // forces the name "_Camera_Photo" and disables the name field.
        dialog.cbColumnTypeChange(c.kind);
        const tNameValueList column = dialog.Column();
        EXPECT_EQ(column.Value("Type"), c.type);
        EXPECT_EQ(column.Value("DisplayFormat"), c.format);
        EXPECT_EQ(column.Value("Name"), c.name);
        EXPECT_EQ(dialog.lbeName->isEnabled(), c.nameEnabled);
        EXPECT_EQ(column.Value("Visible"), "True");
        EXPECT_EQ(column.Value("ReadOnly"), "False");
        EXPECT_EQ(column.Value("FooterCount"), "0");
    }
}

TEST_F(ProcessSetupDialogs, SensorColumnTakesTheNameOfTheChosenValueOrFallsBackOnCancel)
{
    // Three sensor names are offered; the sensor dialog starts on the first of them.
    TfmColumnSetup dialog(nullptr, {"D377", "V547", "Camera"});
    // Queued before cbColumnTypeChange, because choosing SensorValue opens TfmSensor modally and
    // blocks until it is answered.
    AnswerModal<TfmSensor>([](TfmSensor *sensor) {
        EXPECT_EQ(sensor->cbSensor->currentText(), "D377"); // the first entry at first
        EXPECT_TRUE(sensor->rbValue->isChecked());
        sensor->cbSensor->setCurrentIndex(1);
        sensor->rbTime->setChecked(true);
        sensor->accept();
    });
    dialog.cbColumnTypeChange(TfmColumnSetup::SensorValue);
    EXPECT_EQ(dialog.lbeName->text(), "_T_V547");
    EXPECT_FALSE(dialog.lbeName->isEnabled());
    EXPECT_EQ(dialog.Column().Value("Type"), "Float");

    AnswerModal<TfmSensor>([](TfmSensor *sensor) { sensor->reject(); });
    dialog.cbColumnTypeChange(TfmColumnSetup::SensorValue);
    // A rejected sensor choice sets the kind back to Input instead of leaving SensorValue chosen.
    EXPECT_EQ(dialog.cbColumnType->currentIndex(), int(TfmColumnSetup::Input));

    TfmSensor names(nullptr, {"G647"});
    EXPECT_EQ(names.ColumnName(), "_G647");
    names.rbAmplitude->setChecked(true);
    EXPECT_EQ(names.ColumnName(), "_AMP_G647");
}

TEST_F(ProcessSetupDialogs, LoadedColumnShowsItsKindFlagsAndFooters)
{
    // Column 0 has only a type, column 2's type is written "BLOB" in upper case, and the flags are
    // "TRUE" and "false". Each is still recognised, so both type and flag reading ignore case.
    const tNameValueList list =
        Lines({"FieldCount=3", "Field0_Type=Autoinc", "Field1_Name=(a+b)/2", "Field1_Type=Float",
               "Field1_DisplayFormat=0.00", "Field1_DisplayLabel=Mean", "Field1_ReadOnly=TRUE",
               "Field1_Visible=false", "Field1_FooterCount=2", "Field1_Footer0_Type=ERR_SQR",
               "Field1_Footer0_DisplayFormat=0.0", "Field1_DefaultExpression=1", "Field2_Type=BLOB"});
    const struct {
        int column;
        TfmColumnSetup::Kind kind;
    } kinds[] = {
        {0, TfmColumnSetup::Number}, {1, TfmColumnSetup::Formula}, {2, TfmColumnSetup::CameraPicture}};
    for (const auto &k : kinds) {
        TfmColumnSetup dialog(nullptr, {});
        // LoadColumn takes the column's keys from the whole list by its index.
        dialog.LoadColumn(list, k.column);
        EXPECT_EQ(dialog.cbColumnType->currentIndex(), int(k.kind)) << k.column;
    }

    TfmColumnSetup dialog(nullptr, {});
    dialog.LoadColumn(list, 1);
    EXPECT_EQ(dialog.cbColumnType->currentText(), "Формула");
    EXPECT_EQ(dialog.lbeName->text(), "(a+b)/2");
    EXPECT_EQ(dialog.lbeCaption->text(), "Mean");
    EXPECT_TRUE(dialog.chReadOnly->isChecked());
    EXPECT_FALSE(dialog.chVisible->isChecked());
    EXPECT_EQ(dialog.FooterCount(), 2);
    EXPECT_EQ(dialog.SelectedFooter(), 0);
    EXPECT_EQ(dialog.cbFooterType->currentText(), "СКО");
    EXPECT_EQ(dialog.lbeFooterFormat->text(), "0.0");
    // A footer without type or format gets the defaults when it is shown.
    dialog.rgbFootersClick(1);
    EXPECT_EQ(dialog.cbFooterType->currentText(), "Среднее");
    EXPECT_EQ(dialog.lbeFooterFormat->text(), "0.000");
    // Index 1 of the footer type list is ERR_SQR, as Footer1_Type shows below.
    dialog.cbFooterTypeChange(1);
    dialog.lbeFooterFormatChange("0.00E+00");
    const tNameValueList column = dialog.Column();
    EXPECT_EQ(column.Value("Type"), "Float");
    EXPECT_EQ(column.Value("FooterCount"), "2");
    EXPECT_EQ(column.Value("Footer0_Type"), "ERR_SQR");
    EXPECT_EQ(column.Value("Footer1_Type"), "ERR_SQR");
    EXPECT_EQ(column.Value("Footer1_DisplayFormat"), "0.00E+00");

    // The footer count's arrows: up selects the new footer, down to none disables its editors.
    dialog.udFooters->setValue(3);
    // Raising the count selects the new footer, which takes the AVG default at once.
    EXPECT_EQ(dialog.FooterCount(), 3);
    EXPECT_EQ(dialog.SelectedFooter(), 2);
    EXPECT_EQ(dialog.Column().Value("Footer2_Type"), "AVG");
    dialog.udFooters->setValue(0);
    EXPECT_EQ(dialog.FooterCount(), 0);
    EXPECT_FALSE(dialog.cbFooterType->isEnabled());
    EXPECT_EQ(dialog.Column().Value("FooterCount"), "0");
    dialog.udFooters->setValue(6);
    // Six is held to the spin box's maximum of five.
    EXPECT_EQ(dialog.FooterCount(), 5);
}

TEST_F(ProcessSetupDialogs, ColumnWithoutValueIsRefused)
{
    TfmColumnSetup dialog(nullptr, {});
    // Execute blocks in its modal loop while this answer runs. The first accept with an empty name
    // is refused with a warning and the dialog stays open. Only the second accept, with a name,
    // closes it.
    AnswerModal<TfmColumnSetup>([](TfmColumnSetup *d) {
        d->accept();
        EXPECT_TRUE(d->isVisible()); // still open, after the warning
        d->lbeName->setText("x");
        d->accept();
    });
    // Execute reports the second, successful accept as true.
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(shownBoxes, QStringList{"Заполните значение принимаемое столбцом."});
}

TEST_F(ProcessSetupDialogs, ColumnActionsWriteTheirColumnsIntoTheTemplate)
{
    TfmProcessSetup form(nullptr);
    // A new form has no FieldCount in its table list, so editing a column is disabled.
    EXPECT_FALSE(form.Action("acTableEditColumn")->isEnabled()); // no FieldCount yet
    for (const char *name : {"t", "U"}) {
        // Queued anew on each pass, because the trigger runs the column dialog modally and
        // consumes the answer before the next pass.
        AnswerModal<TfmColumnSetup>([name](TfmColumnSetup *d) {
            d->lbeName->setText(name);
            d->lbeCaption->setText(QString(name) + ", c");
            d->accept();
        });
        form.Action("acTableAddColumn")->trigger();
    }
    EXPECT_TRUE(form.Action("acTableEditColumn")->isEnabled());
    EXPECT_EQ(form.dbgeTable->columnCount(), 2);

    // Edit column 1: the choice offers the titles, the column dialog shows its values.
    AnswerModal<TfmColumnSelect>([](TfmColumnSelect *select) {
        EXPECT_EQ(select->cbColumn->count(), 2);
        EXPECT_EQ(select->cbColumn->itemText(1), "U, c");
        select->cbColumn->setCurrentIndex(1);
        select->accept();
        // The setup answer is queued before the choice is accepted, because accepting it is what
        // opens the column dialog next.
        AnswerModal<TfmColumnSetup>([](TfmColumnSetup *d) {
            EXPECT_EQ(d->lbeName->text(), "U");
            d->udFooters->setValue(1);
            d->lbeName->setText("U*2");
            d->accept();
        });
    });
    form.Action("acTableEditColumn")->trigger();

    // Statistics columns go to their own list.
    AnswerModal<TfmColumnSetup>([](TfmColumnSetup *d) {
        d->lbeName->setText("AVG(U)");
        d->accept();
    });
    // Writes only to the Statistic section; Table keeps its two fields.
    form.Action("acStatColumnAdd")->trigger();
    // A cancelled choice drops nothing.
    AnswerModal<TfmColumnSelect>([](TfmColumnSelect *select) { select->reject(); });
    form.Action("acTableDropColumn")->trigger();

    const IniSectionsRead read = saveAndRead(form);
    const QMap<QString, QString> table = read.value("Table");
    EXPECT_EQ(table.value("FieldCount"), "2");
    EXPECT_EQ(table.value("Field0_Name"), "t");
    EXPECT_EQ(table.value("Field0_DisplayLabel"), "t, c");
    EXPECT_EQ(table.value("Field1_Name"), "U*2");
    EXPECT_EQ(table.value("Field1_Type"), "Float");
    EXPECT_EQ(table.value("Field1_FooterCount"), "1");
    EXPECT_EQ(table.value("Field1_Footer0_Type"), "AVG");
    EXPECT_EQ(table.value("Field1_Footer0_DisplayFormat"), "0.000");
    EXPECT_EQ(read.value("Statistic").value("FieldCount"), "1");
    EXPECT_EQ(read.value("Statistic").value("Field0_Name"), "AVG(U)");
}

TEST_F(ProcessSetupDialogs, AxisLimitsAreStoredAsTypedOrNotAtAll)
{
    // The separator comes from the system locale, so the typed "-1.5" parses whatever locale the
    // tests run in.
    const QString dot = QLocale::system().decimalPoint();
    XYPlot plot;
    PlotAxis *axis = plot.BottomAxis();
    tNameValueList chart = Lines({"Name=График 1", "X_Min=0"});
    {
        TfmAxisSetup dialog(nullptr, axis);
        dialog.edCaption->setText("t, c");
        dialog.edMin->setText("-1" + dot + "5");
        dialog.edMax->setText("20");
        // With AutoMax checked the typed maximum is still stored as X_Max=20, beside
        // X_AutoMax=true.
        dialog.chAutoMax->setChecked(true);
        ASSERT_TRUE(dialog.Apply(chart, "X"));
    }
    EXPECT_EQ(axis->Caption(), "t, c");
    EXPECT_DOUBLE_EQ(axis->Min(), -1.5);
    EXPECT_FALSE(axis->AutoMin());
    EXPECT_TRUE(axis->AutoMax());
    EXPECT_EQ(chart, (tNameValueList{"Name=График 1", "X_Min=-1" + dot + "5", "X_Max=20", "X_Caption=t, c",
                                     "X_AutoMin=false", "X_AutoMax=true"}));

    const tNameValueList before = chart;
    TfmAxisSetup dialog(nullptr, axis);
    // A new dialog reads the axis back and shows the minimum with three decimals.
    EXPECT_EQ(dialog.edMin->text(), "-1" + dot + "500");
    dialog.edMax->setText("abc");
    // A maximum that does not parse makes Apply return false. It leaves the chart list untouched
    // and raises one box that names the text.
    EXPECT_FALSE(dialog.Apply(chart, "X"));
    EXPECT_EQ(chart, before);
    ASSERT_EQ(shownBoxes.size(), 1);
    EXPECT_TRUE(shownBoxes[0].contains("abc"));
}

TEST_F(ProcessSetupDialogs, ChartParametersReadTheirSwitchesAndWriteOnesAndZeros)
{
    TfmChartSetup dialog(nullptr);
    // A nonzero number checks a switch, so CalcSum=2 is checked. Text such as "true" or "x" leaves
    // it unchecked. The list order is UseMarker, ShowAxis, CalcSum, UseInterval, Points_Connect.
    dialog.Load(Lines({"Points_X=:t", "Points_Y=:U", "UseMarker=1", "ShowAxis=true", "CalcSum=2",
                       "UseInterval=0", "Points_Connect=x"}),
                "Нагрев");
    QList<bool> checked;
    for (int i = 0; i < dialog.clbParams->count(); ++i)
        checked << (dialog.clbParams->item(i)->checkState() == Qt::Checked);
    // "true" is not "1"; a non-number joins no points.
    EXPECT_EQ(checked, (QList<bool>{true, false, true, false, false}));
    EXPECT_EQ(dialog.edName->text(), "Нагрев");
    dialog.edName->setText("Охлаждение");
    dialog.clbParams->item(4)->setCheckState(Qt::Checked);
    // Store replaces Name in place, keeps Other, and appends the points and every switch as 1 or
    // 0. So CalcSum=2 comes back as 1.
    tNameValueList chart = Lines({"Name=Нагрев", "Other=5"});
    dialog.Store(chart);
    EXPECT_EQ(chart, Lines({"Name=Охлаждение", "Other=5", "Points_X=:t", "Points_Y=:U", "UseMarker=1",
                            "ShowAxis=0", "CalcSum=1", "UseInterval=0", "Points_Connect=1"}));
}

TEST_F(ProcessSetupDialogs, UnknownFitFunctionIsDroppedFromTheNumberingOnly)
{
    tMyExperiment work;
    // Chart 1's function 1 is not one the chooser offers, so it starts unchecked. Its _Func key is
    // written back under number 1, while the later functions are renumbered.
    work.Process = Lines({"ChartCount=2", "Chart0_Name=A", "Chart1_Name=B", "Chart1_FunctionCount=3",
                          "Chart1_Function0=Y=A·X", "Chart1_Function1=Y=C·X^3", "Chart1_Function1_Func=C*X^3",
                          "Chart1_Function2=Y=B"});
    TfmProcessSetup form(nullptr);
    form.LoadFromExperiment(work);
    // Chart tab 1 is made current. ChartFunctions and acChart0Params then act on it, as the name
    // "B" in the parameters dialog shows.
    form.pcChart->setCurrentIndex(1);
    AnswerModal<TfmChooseFunctions>([](TfmChooseFunctions *d) {
        QStringList checked;
        for (int i = 0; i < d->clbFunctions->count(); ++i)
            if (d->clbFunctions->item(i)->checkState() == Qt::Checked)
                checked << d->clbFunctions->item(i)->text();
        EXPECT_EQ(checked, (QStringList{"Y=A·X", "Y=B"}));
        d->accept();
    });
    // Runs the chooser modally; accepting keeps only the two known functions.
    form.ChartFunctions();
    AnswerModal<TfmChartSetup>([](TfmChartSetup *d) {
        EXPECT_EQ(d->edName->text(), "B");
        d->edName->setText("Линия");
        d->accept();
    });
    form.Action("acChart0Params")->trigger();
    EXPECT_EQ(form.pcChart->tabText(1), "Линия");

    const QMap<QString, QString> process = saveAndRead(form).value("Process");
    EXPECT_EQ(process.value("Chart1_FunctionCount"), "2");
    EXPECT_EQ(process.value("Chart1_Function0"), "Y=A·X");
    EXPECT_EQ(process.value("Chart1_Function1"), "Y=B");
    EXPECT_EQ(process.value("Chart1_Function1_Func"), "C*X^3"); // under its old number
    EXPECT_EQ(process.value("Chart1_Name"), "Линия");
    EXPECT_EQ(process.value("Chart0_Name"), "A");
    // Chart 0 has no functions, so no count is written for it.
    EXPECT_FALSE(process.contains("Chart0_FunctionCount"));
}

TEST_F(ProcessSetupDialogs, GridsShowTheirFooterRowsWithoutValues)
{
    tMyExperiment work;
    // Footer type "avg" is shown as AVG, with its format as the tooltip. Column b has no footers,
    // so its cells have no item.
    work.Table = Lines({"FooterRowCount=2", "FieldCount=2", "Field0_Name=a", "Field0_Visible=True",
                        "Field0_FooterCount=2", "Field0_Footer0_Type=avg", "Field0_Footer0_DisplayFormat=0.0",
                        "Field0_Footer1_Type=ERR_SQR", "Field1_Name=b", "Field1_Visible=True"});
    TfmProcessSetup form(nullptr);
    form.LoadFromExperiment(work);
    QTableWidget *footer = form.dbgeTableFooter;
    ASSERT_EQ(footer->rowCount(), 2);
    ASSERT_EQ(footer->columnCount(), 2);
    EXPECT_EQ(footer->item(0, 0)->text(), "AVG");
    EXPECT_EQ(footer->item(0, 0)->toolTip(), "0.0");
    EXPECT_EQ(footer->item(1, 0)->text(), "ERR_SQR");
    EXPECT_EQ(footer->item(0, 1), nullptr);
    // Lowering the footer rows to one drops row 1 and writes FooterRowCount=1 into the table list.
    form.upFooters->setValue(1);
    EXPECT_EQ(footer->rowCount(), 1);
    EXPECT_EQ(form.TableList().Value("FooterRowCount"), "1");
    // The Statistic list is empty, so its footer grid has no rows.
    EXPECT_EQ(form.dbgeStatFooter->rowCount(), 0);
}

} // namespace
