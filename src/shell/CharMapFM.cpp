/*
 * Character map dialog. Characters builds the list from fixed inclusive code ranges, and the
 * constructor lays the list out row by row in a 16-column table of 28-pixel cells. A double click,
 * or the insert button, emits characterChosen with the current cell's text. Choosing never closes
 * the dialog; only the close button rejects it.
 */
#include "shell/CharMapFM.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
constexpr int kColumns = 16;
// Inclusive pairs of first and last code. The table follows this order, not code order, so the
// unit signs come last although their codes lie among earlier ranges.
const std::pair<char16_t, char16_t> kRanges[] = {
    {0x00A1, 0x00FF},                   // signs and letters of Western languages
    {0x0391, 0x03A9}, {0x03B1, 0x03C9}, // Greek
    {0x0401, 0x045F},                   // Cyrillic
    {0x2013, 0x2026},                   // dashes, quotes, ellipsis
    {0x2070, 0x2079}, {0x2080, 0x2089}, // superscript and subscript digits
    {0x2190, 0x2199},                   // arrows
    {0x2200, 0x2265},                   // mathematical signs
    {0x2103, 0x2103}, {0x2116, 0x2116}, {0x2126, 0x2126}, {0x212B, 0x212B}, // units
};
} // namespace

QString TfmCharMap::Characters()
{
    QString text;
    // Codes that are not printable, or that are spaces, are dropped, so the string can be shorter
    // than the ranges' total size.
    for (const auto &[first, last] : kRanges)
        for (char16_t c = first; c <= last; ++c)
            if (QChar(c).isPrint() && !QChar(c).isSpace())
                text.append(QChar(c));
    return text;
}

TfmCharMap::TfmCharMap(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Таблица символов"));
    const QString characters = Characters();
    // The row count is rounded up: 37 characters give (37 + 15) / 16 = 3 rows, the last holding 5.
    Table = new QTableWidget((int(characters.size()) + kColumns - 1) / kColumns, kColumns, this);
    Table->horizontalHeader()->hide();
    Table->verticalHeader()->hide();
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Table->horizontalHeader()->setDefaultSectionSize(28);
    Table->verticalHeader()->setDefaultSectionSize(28);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont font = Table->font();
    font.setPointSize(12);
    for (int i = 0; i < characters.size(); ++i) {
        auto *item = new QTableWidgetItem(QString(characters[i]));
        item->setTextAlignment(Qt::AlignCenter);
        item->setFont(font);
        // The tooltip is the code as four upper-case hex digits; for example, 0x3B1 gives
        // "U+03B1".
        item->setToolTip(
            QStringLiteral("U+%1").arg(characters[i].unicode(), 4, 16, QLatin1Char('0')).toUpper());
        Table->setItem(i / kColumns, i % kColumns, item);
    }
    // Width for all 16 fixed columns plus a margin, so the columns fit without horizontal
    // scrolling.
    Table->setMinimumWidth(kColumns * 28 + 24);
    connect(Table, &QTableWidget::itemDoubleClicked, this, &TfmCharMap::choose);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *insert = buttons->addButton(QStringLiteral("Вставить"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    connect(insert, &QPushButton::clicked, this, &TfmCharMap::choose);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Table);
    layout->addWidget(buttons);
    resize(kColumns * 28 + 40, 420);
}

void TfmCharMap::choose()
{
    const QTableWidgetItem *item = Table->currentItem();
    // Empty cells at the end of the last row have no item, so choosing one emits nothing.
    if (item && !item->text().isEmpty())
        Q_EMIT characterChosen(item->text());
}
