/*
 * Editable key/value table built on a two-column QTableWidget, with a read-only key column and a
 * value column the user edits. SetValue adds, changes or removes rows, and Keys and Lines read
 * them back in table order. Every lookup by key goes through rowOf.
 */
#include "sensors/scopes/F347CorrectorFM.h"

#include "measure/DialogButtons.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfmF347Corrector::TfmF347Corrector(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Параметры"));
    auto *layout = new QVBoxLayout(this);
    vleData = new QTableWidget(0, 2, this);
    vleData->setObjectName(QStringLiteral("vleData"));
    vleData->setHorizontalHeaderLabels({QStringLiteral("Ключ"), QStringLiteral("Значение")});
    vleData->horizontalHeader()->setStretchLastSection(true);
    vleData->verticalHeader()->hide();
    layout->addWidget(vleData);
    layout->addLayout(OkCancelRow(this, bbOK, bbCancel));
    connect(bbOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmF347Corrector::Clear()
{
    vleData->setRowCount(0);
}

int TfmF347Corrector::rowOf(const QString &key) const
{
    // A linear search: the first row holding the key wins, and -1 means the key is absent.
    for (int row = 0; row < vleData->rowCount(); ++row)
        if (vleData->item(row, 0)->text() == key)
            return row;
    return -1;
}

void TfmF347Corrector::SetValue(const QString &key, const QString &value)
{
    int row = rowOf(key);
    if (value.isEmpty()) {
        if (row >= 0)
            vleData->removeRow(row);
        return;
    }
    // A new key goes to the bottom with both cells created, so item(row, 1) exists for every row
    // the other methods read.
    if (row < 0) {
        row = vleData->rowCount();
        vleData->insertRow(row);
        auto *name = new QTableWidgetItem(key);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        vleData->setItem(row, 0, name);
        vleData->setItem(row, 1, new QTableWidgetItem);
    }
    vleData->item(row, 1)->setText(value);
}

bool TfmF347Corrector::HasKey(const QString &key) const
{
    return rowOf(key) >= 0;
}

QString TfmF347Corrector::Value(const QString &key) const
{
    const int row = rowOf(key);
    // An absent key gives an empty string; HasKey tells that apart from a key whose cell was
    // emptied in the table.
    return row < 0 ? QString() : vleData->item(row, 1)->text();
}

QStringList TfmF347Corrector::Keys() const
{
    QStringList keys;
    for (int row = 0; row < vleData->rowCount(); ++row)
        keys.append(vleData->item(row, 0)->text());
    return keys;
}

QStringList TfmF347Corrector::Lines() const
{
    QStringList lines;
    for (int row = 0; row < vleData->rowCount(); ++row)
        lines.append(vleData->item(row, 0)->text() + QLatin1Char('=') + vleData->item(row, 1)->text());
    return lines;
}
