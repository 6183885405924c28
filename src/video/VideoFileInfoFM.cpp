/*
 * Fills a read-only, two-column table with the rows from VideoFileInfoRows, one row per pair,
 * under an OK button.
 */
#include "video/VideoFileInfoFM.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

TfmVideoFileInfo::TfmVideoFileInfo(QWidget *owner, const tVideoFileInfo &info, const QString &fileName)
    : QDialog(owner), vleData(new QTableWidget)
{
    setObjectName(QStringLiteral("fmVideoFileInfo"));
    setWindowTitle(QStringLiteral("Информация о файле "));
    setSizeGripEnabled(true);
    vleData->setObjectName(QStringLiteral("vleData"));
    vleData->setColumnCount(2);
    vleData->setHorizontalHeaderLabels({QStringLiteral("Параметр"), QStringLiteral("Значение")});
    // The row header is hidden because each row already names its parameter.
    vleData->verticalHeader()->hide();
    vleData->horizontalHeader()->setStretchLastSection(true);
    vleData->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows can be selected whole, but no cell can be edited.
    vleData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const auto rows = VideoFileInfoRows(info, fileName);
    vleData->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        vleData->setItem(i, 0, new QTableWidgetItem(rows[i].first));
        vleData->setItem(i, 1, new QTableWidgetItem(rows[i].second));
    }
    // The name column is sized to its longest text, and the value column takes the remaining
    // width.
    vleData->resizeColumnToContents(0);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(vleData);
    layout->addWidget(buttons);
    resize(420, 240);
}
