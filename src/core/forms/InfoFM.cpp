/*
 * Builds the device information window, a fixed-size dialog with absolute geometry: a drawn
 * picture, a tab control and OK. Tab 0 holds vleHub, a name/value table, and is hidden; it serves
 * only as the template. AddDevice builds another table with the same builder, copies the header
 * and row-name texts from the template, adds it as a tab with the given caption, and fills the
 * value column from a tDeviceInfo. PageCount includes the hidden tab, so a window with one device
 * reports 2.
 */
#include "core/forms/InfoFM.h"

#include "platform/widgets/FormTranslator.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

// Row names in the order AddDevice fills the values. Each table takes its row count from this
// array, which gives five rows.
const char *const kRowNames[] = {"Имя", "Версия", "Дата", "Количество портов", "Серийный номер"};

// The caption word in blue capitals, turned a quarter turn, as the window's picture.
QPixmap hubPicture(const QSize &size, const QString &word)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Tahoma"));
    font.setBold(true);
    font.setPixelSize(15);
    p.setFont(font);
    p.setPen(QColor(0x1F, 0x4F, 0xC0));
    // The painter is turned about the centre, so the text reads from bottom to top. The drawing
    // rectangle swaps width and height in the turned coordinates: for 94×147 it is (-73.5, -47,
    // 147, 94).
    p.translate(size.width() / 2.0, size.height() / 2.0);
    p.rotate(-90);
    p.drawText(QRectF(-size.height() / 2.0, -size.width() / 2.0, size.height(), size.width()),
               Qt::AlignCenter, word.toUpper());
    return pixmap;
}

// A sunken box with fixed geometry and no layout, used only as a drawn border.
QFrame *bevel(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setGeometry(geometry);
    return frame;
}

} // namespace

TfmInfo::TfmInfo(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("fmInfo"));
    setWindowTitle(QStringLiteral("Концентратор"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(474, 233);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    bevel(this, "bvMain", QRect(8, 8, 456, 186));
    bevel(this, "bvFrame", QRect(24, 24, 100, 153));
    auto *imHub = new QLabel(this);
    imHub->setObjectName(QStringLiteral("imHub"));
    // The picture sits 3 px inside bvFrame (24,24,100,153 becomes 27,27,94,147) and is drawn at
    // exactly the label's size.
    imHub->setGeometry(27, 27, 94, 147);
    // Uses the title set above, as it stands before TranslateForm runs at the end.
    imHub->setPixmap(hubPicture(QSize(94, 147), windowTitle()));
    auto *label1 = new QLabel(this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->move(144, 24);

    pcDevice = new QTabWidget(this);
    pcDevice->setObjectName(QStringLiteral("pcDevice"));
    pcDevice->setGeometry(130, 24, 317, 153);
    auto *ts0 = new QWidget;
    ts0->setObjectName(QStringLiteral("ts0"));
    auto *layout = new QVBoxLayout(ts0);
    layout->setContentsMargins(0, 0, 0, 0);
    vleHub = makeValueList(ts0, QStringLiteral("vleHub"));
    layout->addWidget(vleHub);
    pcDevice->addTab(ts0, QStringLiteral("ts0"));
    // The template tab is never shown; its table exists only for AddDevice to copy.
    pcDevice->setTabVisible(0, false);

    bbOk = new QPushButton(QStringLiteral("OK"), this);
    bbOk->setObjectName(QStringLiteral("bbOk"));
    bbOk->setGeometry(192, 200, 75, 25);
    bbOk->setDefault(true);
    connect(bbOk, &QPushButton::clicked, this, &QDialog::accept);

    TranslateForm(this);
}

// Makes five read-only rows with two columns. The first column holds the names from kRowNames and
// the second starts empty. The column widths, 151 + 152 = 303, fit the 317-px tab control, with
// the last column stretching.
QTableWidget *TfmInfo::makeValueList(QWidget *parent, const QString &name)
{
    auto *grid = new QTableWidget(int(std::size(kRowNames)), 2, parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels({QStringLiteral("Параметр"), QStringLiteral("Значение")});
    grid->verticalHeader()->hide();
    grid->setColumnWidth(0, 151);
    grid->setColumnWidth(1, 152);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->setDefaultSectionSize(18);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setShowGrid(true);
    for (int row = 0; row < int(std::size(kRowNames)); ++row) {
        grid->setItem(row, 0, new QTableWidgetItem(QString::fromUtf8(kRowNames[row])));
        grid->setItem(row, 1, new QTableWidgetItem(QString()));
    }
    // Disabled, the table takes no selection or input and only displays the values.
    grid->setEnabled(false);
    return grid;
}

void TfmInfo::AddDevice(const QString &caption, const tDeviceInfo &info)
{
    // The template occupies index 0, so the first device gets the names ts1 and vle1.
    const int n = pcDevice->count();
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("ts%1").arg(n));
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    QTableWidget *grid = makeValueList(sheet, QStringLiteral("vle%1").arg(n));
    // The template's titles and row names may have been translated: copy them.
    for (int column = 0; column < 2; ++column)
        grid->horizontalHeaderItem(column)->setText(vleHub->horizontalHeaderItem(column)->text());
    for (int row = 0; row < grid->rowCount(); ++row)
        grid->item(row, 0)->setText(vleHub->item(row, 0)->text());
    layout->addWidget(grid);
    pcDevice->addTab(sheet, caption);

    // Must keep the same order as kRowNames. Ports is written in decimal, so 4 shows as "4".
    const QString values[] = {info.Name, info.Version, info.Date, QString::number(info.Ports), info.Serial};
    for (int row = 0; row < int(std::size(values)); ++row)
        grid->item(row, 1)->setText(values[row]);
}

int TfmInfo::PageCount() const
{
    return pcDevice->count();
}
