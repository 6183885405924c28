/*
 * A dialog that edits a calibration table as "adc=value" lines in a two-column grid, plus editable
 * minimum and maximum range fields. Lines reads the grid back as text, and FillGrid rebuilds the
 * whole grid from such text through CalibrationPointsOf, so every add or drop goes through a full
 * rebuild. Files are read and written in Cp1251 through the calibration-file parser and formatter.
 * The dialog opens with the progress bar shown and the buttons hidden until ShowButtons. OK hands
 * the table to the parent when it is a tCalibrationWriter and returns to the buttons if writing
 * fails.
 */
#include "measure/CalibrateFM.h"

#include "platform/ProgramPath.h"
#include "platform/StringTable.h"
#include "platform/TextCodec.h"
#include "platform/widgets/InputQuery.h"
#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

const QString FileFilter = QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*.*)");

// The icon comes from the parent's style, so parent must not be null.
QToolButton *makeButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon, const QString &text,
                        const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setText(text);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

// The count and current-ADC fields are read-only; the range fields stay editable.
QLineEdit *makeField(QWidget *parent, const char *name, bool readOnly)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setReadOnly(readOnly);
    return field;
}

} // namespace

// m_letter decides whether an empty table may be confirmed (see UpdateButtons).
TfmCalibrate::TfmCalibrate(QWidget *owner, QChar letter) : QDialog(owner), m_letter(letter)
{
    setObjectName(QStringLiteral("fmCalibrate"));
    setWindowTitle(QStringLiteral("Калибровка"));
    setWindowIcon(QApplication::windowIcon());

    vleData = new QTableWidget(0, 2, this);
    vleData->setObjectName(QStringLiteral("vleData"));
    vleData->setHorizontalHeaderLabels({QStringLiteral("Значение"), QStringLiteral("Величина")});
    vleData->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    vleData->verticalHeader()->hide();
    vleData->setSelectionBehavior(QAbstractItemView::SelectRows);
    vleData->setSelectionMode(QAbstractItemView::SingleSelection);
    // While FillGrid is writing items, changes do not recount; the button state is recomputed
    // once, at the end of FillGrid.
    connect(vleData, &QTableWidget::itemChanged, this, [this] {
        if (!m_filling)
            UpdateButtons();
    });

    lbeCount = makeField(this, "lbeCount", true);
    lbeCurrent = makeField(this, "lbeCurrent", true);
    lbeMin = makeField(this, "lbeMin", false);
    lbeMax = makeField(this, "lbeMax", false);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Всего точек :"), lbeCount);
    fields->addRow(QStringLiteral("Значение АЦП, В :"), lbeCurrent);
    auto *range = new QHBoxLayout;
    range->addWidget(lbeMin);
    range->addWidget(new QLabel(QStringLiteral("до :"), this));
    range->addWidget(lbeMax);
    auto *rangeLabel = new QLabel(QStringLiteral("Диапазон значений &от :"), this);
    rangeLabel->setBuddy(lbeMin);
    fields->addRow(rangeLabel, range);

    pnButtons = new QWidget(this);
    pnButtons->setObjectName(QStringLiteral("pnButtons"));
    sbAddPoint = makeButton(pnButtons, "sbAddPoint", QStyle::SP_FileDialogNewFolder,
                            QStringLiteral("Добавить"), QStringLiteral("Добавить точку в таблицу"));
    sbDropPoint = makeButton(pnButtons, "sbDropPoint", QStyle::SP_DialogDiscardButton,
                             QStringLiteral("Удалить"), QStringLiteral("Удалить точку из таблицы"));
    sbDropAll = makeButton(pnButtons, "sbDropAll", QStyle::SP_TrashIcon, QStringLiteral("Очистить"),
                           QStringLiteral("Очистить калибровочную таблицу"));
    sbLoad = makeButton(pnButtons, "sbLoad", QStyle::SP_DialogOpenButton, QString(),
                        QStringLiteral("Загрузить калибровочную таблицу из файла"));
    sbSave = makeButton(pnButtons, "sbSave", QStyle::SP_DialogSaveButton, QString(),
                        QStringLiteral("Сохранить калибровочную таблицу в файл"));
    bbOk = new QPushButton(QStringLiteral("OK"), pnButtons);
    bbOk->setObjectName(QStringLiteral("bbOk"));
    bbOk->setDefault(true);
    bbCancel = new QPushButton(QStringLiteral("Отмена"), pnButtons);
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    auto *buttons = new QHBoxLayout(pnButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (QToolButton *button : {sbAddPoint, sbDropPoint, sbDropAll, sbLoad, sbSave})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(bbOk);
    buttons->addWidget(bbCancel);

    pnProgress = new QWidget(this);
    pnProgress->setObjectName(QStringLiteral("pnProgress"));
    Gauge = new QProgressBar(pnProgress);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setTextVisible(false);
    QPalette blue = Gauge->palette();
    blue.setColor(QPalette::Highlight, Qt::blue);
    Gauge->setPalette(blue);
    // Starts with a one-step range whose value sits at its end.
    SetGauge(1, 1, 1);
    auto *progress = new QHBoxLayout(pnProgress);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->addWidget(Gauge);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(vleData, 1);
    layout->addLayout(fields);
    layout->addWidget(pnButtons);
    layout->addWidget(pnProgress);
    resize(420, 460);

    connect(sbAddPoint, &QToolButton::clicked, this, &TfmCalibrate::sbAddPointClick);
    connect(sbDropPoint, &QToolButton::clicked, this, &TfmCalibrate::sbDropPointClick);
    connect(sbDropAll, &QToolButton::clicked, this, &TfmCalibrate::sbDropAllClick);
    connect(sbSave, &QToolButton::clicked, this, &TfmCalibrate::sbSaveClick);
    connect(sbLoad, &QToolButton::clicked, this, &TfmCalibrate::sbLoadClick);
    connect(bbOk, &QPushButton::clicked, this, &TfmCalibrate::bbOkClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Starts in the progress state; the buttons appear only when ShowButtons is called.
    pnButtons->hide();
    pnProgress->show();
    // An empty list leaves one blank row and sets the count to 0.
    SetLines({});
}

QStringList TfmCalibrate::Lines() const
{
    QStringList lines;
    // Every row becomes a line, even one with missing items; a row without items gives "=".
    for (int row = 0; row < vleData->rowCount(); ++row) {
        const QTableWidgetItem *adc = vleData->item(row, 0);
        const QTableWidgetItem *value = vleData->item(row, 1);
        const QString a = adc ? adc->text() : QString();
        const QString v = value ? value->text() : QString();
        // The grid's one empty row stands for an empty list.
        if (vleData->rowCount() == 1 && a.isEmpty() && v.isEmpty())
            break;
        lines.append(a + QLatin1Char('=') + v);
    }
    return lines;
}

void TfmCalibrate::FillGrid(const QStringList &lines)
{
    m_filling = true;
    const QList<CalibrationPoint> points = CalibrationPointsOf(lines);
    // At least one row is kept: no points give one empty row, and three points give three rows.
    vleData->setRowCount(std::max<int>(1, int(points.size())));
    // Old items are deleted here, so no text from the previous table survives in the kept rows.
    vleData->clearContents();
    for (int row = 0; row < points.size(); ++row) {
        vleData->setItem(row, 0, new QTableWidgetItem(points[row].Adc));
        vleData->setItem(row, 1, new QTableWidgetItem(points[row].Value));
    }
    m_filling = false;
    UpdateButtons();
}

void TfmCalibrate::SetLines(const QStringList &lines)
{
    FillGrid(lines);
}

void TfmCalibrate::AppendLine(const QString &line)
{
    // The whole grid is rebuilt from the parsed old lines plus the new one, so what is kept is
    // decided by CalibrationPointsOf.
    FillGrid(Lines() << line);
}

CalibrationTableText TfmCalibrate::Table() const
{
    // Minimum and maximum are passed on as raw text, unchecked.
    return {CalibrationPointsOf(Lines()), lbeMin->text(), lbeMax->text()};
}

void TfmCalibrate::SetTable(const CalibrationTableText &table)
{
    lbeMin->setText(table.Min);
    lbeMax->setText(table.Max);
    SetLines(CalibrationLines(table.Points));
}

void TfmCalibrate::ShowButtons()
{
    pnProgress->hide();
    pnButtons->show();
}

void TfmCalibrate::SetGauge(int min, int max, int progress)
{
    // The maximum is raised to at least the minimum, so SetGauge(1, 0, 1) gives the range 1..1.
    Gauge->setRange(min, std::max(min, max));
    Gauge->setValue(progress);
}

void TfmCalibrate::UpdateButtons()
{
    const int n = int(Lines().size());
    sbDropPoint->setEnabled(n > 0);
    sbDropAll->setEnabled(n > 0);
    sbSave->setEnabled(n > 0);
    // Adding stays enabled only while the count is below AddablePoints.
    sbAddPoint->setEnabled(n < CalibrationLimits::AddablePoints);
    // An empty user table may be written, an empty base table may not.
    bbOk->setEnabled(n > 0 || m_letter == QLatin1Char('U'));
    lbeCount->setText(QString::number(n));
}

void TfmCalibrate::sbAddPointClick()
{
    // The ADC value is whatever the current field holds; an empty field means no reading has
    // arrived yet.
    const QString adc = lbeCurrent->text().trimmed();
    if (adc.isEmpty()) {
        ShowMessage(this, QStringLiteral("Нет текущего значения АЦП: датчик не передал его."),
                    Caption::Warning, QMessageBox::Warning);
        return;
    }
    const QString prompt = FormatStr(LoadStr(15007), {adc});
    QString value;
    const bool entered = InputQuery(this, LoadStr(Caption::Input), prompt, value);
    if (!entered)
        return;
    // Commas become points, so "1,5" is stored as "1.5".
    AppendLine(adc + QLatin1Char('=') + value.replace(QLatin1Char(','), QLatin1Char('.')));
}

void TfmCalibrate::sbDropPointClick()
{
    QStringList lines = Lines();
    const int row = vleData->currentRow();
    // currentRow is -1 when nothing is selected, and the single blank row yields an empty list, so
    // in both cases nothing is dropped.
    if (lines.isEmpty() || row < 0 || row >= lines.size())
        return;
    lines.removeAt(row);
    SetLines(lines);
}

void TfmCalibrate::sbDropAllClick()
{
    SetLines({});
}

bool TfmCalibrate::SaveToFile(const QString &fileName)
{
    QFile file(fileName);
    // Open, write and flush are tried in order. The first one that fails stops the rest, and its
    // errorString is shown.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(ToCp1251(CalibrationFileText(Table()))) < 0 || !file.flush()) {
        ShowError(this,
                  QStringLiteral("Не удалось записать файл \"%1\": %2").arg(fileName, file.errorString()));
        return false;
    }
    return true;
}

bool TfmCalibrate::LoadFromFile(const QString &fileName)
{
    QString text, error;
    CalibrationTableText table;
    // Reading and parsing are reported separately. The table is replaced only after parsing
    // succeeds, so a bad file leaves the dialog as it was.
    if (!ReadCp1251File(fileName, text)) {
        ShowError(this, QStringLiteral("Не удалось прочитать файл \"%1\".").arg(fileName));
        return false;
    }
    if (!ParseCalibrationFile(text, table, error)) {
        ShowError(this, QStringLiteral("Файл \"%1\" не загружен.\r\n%2").arg(fileName, error));
        return false;
    }
    SetTable(table);
    return true;
}

void TfmCalibrate::sbSaveClick()
{
    QFileDialog dialog(this, QStringLiteral("Экспорт таблицы"), ProgramFolder(), FileFilter);
    dialog.setObjectName(QStringLiteral("sdData"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // Only the first selected file is used.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        SaveToFile(dialog.selectedFiles().constFirst());
}

void TfmCalibrate::sbLoadClick()
{
    QFileDialog dialog(this, QString(), ProgramFolder(), FileFilter);
    dialog.setObjectName(QStringLiteral("odData"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        LoadFromFile(dialog.selectedFiles().constFirst());
}

void TfmCalibrate::bbOkClick()
{
    // When the parent is not a writer, OK simply closes the dialog as accepted.
    auto *writer = dynamic_cast<tCalibrationWriter *>(parent());
    if (!writer) {
        accept();
        return;
    }
    pnButtons->hide();
    pnProgress->show();
    // The bar spans one step per grid row plus one; 5 rows give the range 1..6, starting at 1.
    SetGauge(1, vleData->rowCount() + 1, 1);
    const bool written = writer->WriteEditedTable(*this);
    if (written) {
        accept();
        return;
    }
    // On failure the dialog stays open and the buttons return, so the table can be edited and
    // written again.
    ShowButtons();
}
