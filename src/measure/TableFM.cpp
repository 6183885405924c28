/*
 * Turns tab-separated export lines into a read-only grid dialog. build makes one float field per
 * header caption, with repeated captions numbered by FieldNames, and appends one record per
 * further line. It throws on a line with too many pieces or a piece that is not a number.
 * ShowTable catches that, reports it and returns -1; otherwise it applies any footer settings and
 * runs the dialog modally. SetupFooters reads footer definitions per column from name=value
 * settings, and UpdateFooters fills the AVG and ERR_SQR footers from the data.
 */
#include "measure/TableFM.h"

#include "catalogue/NameValueList.h"
#include "core/Functions.h"
#include "platform/NumberFormat.h"
#include "platform/widgets/FormTranslator.h"
#include "platform/widgets/MessageBox.h"
#include "processing/DataGrid.h"
#include "processing/RecordTable.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

namespace
{

// Counts, ignoring case, the names that contain the caption as a substring, so "t" is counted in
// both "t" and "t (1)". The count is the first number FieldNames tries.
int countContaining(const QStringList &names, const QString &caption)
{
    int n = 0;
    for (const QString &name : names)
        if (name.contains(caption, Qt::CaseInsensitive))
            ++n;
    return n;
}

} // namespace

TfmTable::TfmTable(QWidget *owner, const QStringList &lines) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmTable"));
    setWindowTitle(QStringLiteral("Таблица"));
    resize(520, 400);

    mteData = new RecordTable(this);
    mteData->setObjectName(QStringLiteral("mteData"));
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->SetReadOnly(true);
    DBGridEh1->SetAutoFitColWidths(true);

    bbOk = new QPushButton(QStringLiteral("OK"), this);
    bbOk->setObjectName(QStringLiteral("bbOk"));
    bbOk->setDefault(true);
    bbCancel = new QPushButton(QStringLiteral("Очистка"), this);
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    connect(bbOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bbOk);
    buttons->addWidget(bbCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(buttons);

    build(lines);
    DBGridEh1->SetDataSet(mteData);
    TranslateForm(this);
}

int TfmTable::ShowTable(QWidget *owner, const QStringList &lines, const QString &caption,
                        const tNameValueList &footerSettings)
{
    // Building is inside the try so that a malformed line ends the showing with a message; the
    // unique_ptr deletes the dialog on every return path.
    std::unique_ptr<TfmTable> form;
    try {
        form = std::make_unique<TfmTable>(owner, lines);
    } catch (const Exception &error) {
        ShowError(owner, error.message());
        return -1;
    }
    form->setWindowTitle(caption);
    // Footers are set up and computed only when settings are given.
    if (!footerSettings.IsEmpty()) {
        SetupFooters(form->DBGridEh1, footerSettings);
        UpdateFooters(form->DBGridEh1, form->mteData);
    }
    return form->exec();
}

QStringList TfmTable::FieldNames(QString header)
{
    QStringList names;
    // Each pass takes the first tab-separated piece off the header, and the loop relies on the
    // header shrinking by it. An empty header gives no names at all.
    while (!header.isEmpty()) {
        QString caption = ExtractToken(header, u'\t', true);
        // Example: names "t (1)" followed by caption "t" gives a count of 1, "t (1)" is already
        // taken, so the loop goes on to "t (2)".
        int n = countContaining(names, caption);
        if (n > 0) {
            // Letter case is ignored, as field names are, and a numbered name that is
            // already taken ("t (1)" followed by "t") takes the next free number.
            QString numbered;
            do
                numbered = QStringLiteral("%1 (%2)").arg(caption).arg(n++);
            while (names.contains(numbered, Qt::CaseInsensitive));
            caption = numbered;
        }
        names << caption;
    }
    return names;
}

void TfmTable::build(const QStringList &lines)
{
    mteData->ClearFields();
    // value(0) yields an empty header when there are no lines, so an empty list builds a table
    // with no fields and no rows.
    const QStringList names = FieldNames(lines.value(0));
    for (const QString &name : names)
        mteData->AddField({name, FieldType::Float});
    mteData->Open();
    // Controls stay off while rows are appended, so the grid is not refreshed once per record.
    mteData->DisableControls();
    for (int k = 1; k < lines.size(); ++k) {
        mteData->Append();
        QString line = lines[k];
        for (int field = 0; !line.isEmpty(); ++field) {
            const QString piece = ExtractToken(line, u'\t', true);
            if (field >= names.size())
                throw Exception(
                    QStringLiteral("Строка %1 таблицы содержит больше значений, чем столбцов (%2).")
                        .arg(k + 1)
                        .arg(names.size()));
            try {
                mteData->SetText(field, piece);
            } catch (const EConvertError &) {
                throw Exception(QStringLiteral("Строка %1 таблицы, столбец \"%2\": '%3' не является числом.")
                                    .arg(k + 1)
                                    .arg(names[field], piece));
            }
        }
        mteData->Post();
    }
    mteData->First();
    mteData->EnableControls();
}

void TfmTable::SetupFooters(DataGrid *grid, const tNameValueList &settings)
{
    // A missing key gives 0 rows, and likewise 0 footers for a column.
    grid->SetFooterRowCount(settings.IntValue(QStringLiteral("FooterRowCount"), 0));
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        QList<GridFooter> &footers = grid->Column(i).Footers;
        footers.clear();
        const int count = settings.IntValue(QStringLiteral("Field%1_FooterCount").arg(i), 0);
        for (int j = 0; j < count; ++j) {
            const QString key = QStringLiteral("Field%1_Footer%2_").arg(i).arg(j);
            GridFooter footer;
            footer.DisplayFormat = settings.Value(key + QStringLiteral("DisplayFormat"));
            footer.Value = settings.Value(key + QStringLiteral("Type"));
            // Kind holds the upper-cased type for matching, so "avg" and "Avg" are both computed.
            // Value starts as the type text itself, which is what a footer of any other type
            // shows.
            footer.Kind = footer.Value.toUpper();
            footers.append(footer);
        }
    }
    grid->FootersChanged();
}

void TfmTable::UpdateFooters(DataGrid *grid, const RecordTable *dataSet)
{
    const int rows = dataSet->ViewRowCount();
    for (int field = 0; field < dataSet->FieldCount(); ++field) {
        const int column = grid->ColumnIndexByFieldName(dataSet->Field(field).Name);
        if (column < 0)
            continue;
        QList<GridFooter> &footers = grid->Column(column).Footers;
        // With no rows, the computed footers are blanked and the others keep their text; this
        // happens before the empty-footers check, which only skips the computation.
        if (rows == 0) {
            for (GridFooter &footer : footers)
                if (footer.Kind == u"AVG" || footer.Kind == u"ERR_SQR")
                    footer.Value.clear();
            continue;
        }
        if (footers.isEmpty())
            continue;
        int n = 0;
        double sum = 0;
        for (int row = 0; row < rows; ++row) {
            // Empty cells are left out of the sum and of n: values 1, empty, 3 give n = 2 and a
            // mean of 2. A column with only empty cells gets 0 for both results.
            if (dataSet->ValueAt(row, field).isValid()) {
                sum += dataSet->AsFloatAt(row, field);
                ++n;
            }
        }
        const double mean = n > 0 ? sum / n : 0;
        double squares = 0;
        for (int row = 0; row < rows; ++row) {
            if (dataSet->ValueAt(row, field).isValid()) {
                const double d = dataSet->AsFloatAt(row, field) - mean;
                squares += d * d;
            }
        }
        // For the values 1 and 3: the mean is 2, the squares sum to 1 + 1 = 2, and the spread is
        // √2 / 2 ≈ 0.707.
        const double spread = n > 0 ? std::sqrt(squares) / n : 0;
        for (GridFooter &footer : footers) {
            if (footer.Kind == u"AVG")
                footer.Value = FormatFloat(footer.DisplayFormat, mean, DecimalSeparator());
            else if (footer.Kind == u"ERR_SQR")
                footer.Value = FormatFloat(footer.DisplayFormat, spread, DecimalSeparator());
        }
    }
    grid->FootersChanged();
}
