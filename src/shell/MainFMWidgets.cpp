// The main window's widgets: the multiple-document area, the sensor panel with its
// roll-out button, the status bar and the timers.
#include "shell/MainFM.h"

#include "shell/StatusPanels.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

// Width in pixels of the roll-out button; the whole sensor panel shrinks to exactly this width
// when rolled in, and it is added to the column sum when the panel is rolled out again.
constexpr int kButtonWidth = 16;

} // namespace

// Builds the horizontal splitter with the sensor panel on the left and the multiple-document area
// on the right, and makes it the central widget; Button1Click, IsSensorPanelExpanded and
// setSensorListEnabled use these members, so this must run first.
void TfmMain::createWidgets()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    slMain = new QSplitter(Qt::Horizontal, this);
    slMain->setObjectName(QStringLiteral("slMain"));
    // Dragging the handle can never shrink either side to nothing; the panel is rolled in only by
    // Button1.
    slMain->setChildrenCollapsible(false);
    slMain->setHandleWidth(4);

    pnLeft = new QWidget(slMain);
    pnLeft->setObjectName(QStringLiteral("pnSensors"));
    auto *left = new QHBoxLayout(pnLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);

    JvRollOut1 = new QWidget(pnLeft);
    JvRollOut1->setObjectName(QStringLiteral("JvRollOut1"));
    auto *roll = new QVBoxLayout(JvRollOut1);
    roll->setContentsMargins(0, 0, 0, 0);
    roll->setSpacing(0);

    lvSensors = new QTreeWidget(JvRollOut1);
    lvSensors->setObjectName(QStringLiteral("lvSensors"));
    lvSensors->setColumnCount(5);
    lvSensors->setHeaderLabels({QStringLiteral("№"), QStringLiteral("Название"), QStringLiteral("Версия"),
                                QStringLiteral("Дата"), QString()});
    lvSensors->setColumnHidden(4, true); // the serial number is kept, not shown
    lvSensors->setRootIsDecorated(false);
    lvSensors->setUniformRowHeights(true);
    lvSensors->setAllColumnsShowFocus(true);
    lvSensors->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvSensors->setSelectionMode(QAbstractItemView::SingleSelection);
    lvSensors->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvSensors->setFrameShape(QFrame::NoFrame);
    // Off because column 4, the last section, is hidden, so stretching it would show nothing;
    // column 3 is stretched instead below.
    lvSensors->header()->setStretchLastSection(false);
    lvSensors->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    lvSensors->setColumnWidth(0, 44);
    for (int column = 1; column <= 2; ++column)
        lvSensors->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // The last shown column takes the rest of the panel.
    lvSensors->header()->setSectionResizeMode(3, QHeaderView::Stretch);
    lvSensors->header()->setMinimumSectionSize(30);
    // itemChanged fires on any change to an item's data, including changes made by code while the
    // list is filled, not only by the user.
    connect(lvSensors, &QTreeWidget::itemChanged, this, &TfmMain::lvSensorsChange);
    // Stretch 1 gives the list all spare height; the picture label below keeps its own size.
    roll->addWidget(lvSensors, 1);

    imExperiment = new QLabel(JvRollOut1);
    imExperiment->setObjectName(QStringLiteral("imExperiment"));
    imExperiment->setAlignment(Qt::AlignCenter);
    imExperiment->hide(); // shown when a work brings a picture
    roll->addWidget(imExperiment);
    left->addWidget(JvRollOut1, 1);

    Button1 = new QPushButton(QStringLiteral("«"), pnLeft);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFixedWidth(kButtonWidth);
    // Fixed width but expanding height, so the button runs down the whole panel as a thin bar.
    Button1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Clicking the button does not take keyboard focus from the list or the active window.
    Button1->setFocusPolicy(Qt::NoFocus);
    connect(Button1, &QPushButton::clicked, this, &TfmMain::Button1Click);
    left->addWidget(Button1);

    m_mdi = new QMdiArea(slMain);
    m_mdi->setObjectName(QStringLiteral("mdiClient"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Actions that depend on the active child window follow at once, without waiting for the 250
    // ms update timer.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] { UpdateActions(); });

    slMain->addWidget(pnLeft);
    slMain->addWidget(m_mdi);
    // When the main window is resized, the document area takes the change and the sensor panel
    // keeps its width.
    slMain->setStretchFactor(0, 0);
    slMain->setStretchFactor(1, 1);
    setCentralWidget(slMain);
}

bool TfmMain::IsSensorPanelExpanded() const
{
    // Asks only about JvRollOut1's own hidden flag relative to pnLeft, so the answer holds even
    // while the main window itself is hidden or minimised.
    return JvRollOut1->isVisibleTo(pnLeft);
}

void TfmMain::Button1Click()
{
    const bool expand = !IsSensorPanelExpanded();
    // The width is saved before rolling in so that rolling out can give back the width the user
    // left.
    if (!expand)
        m_expandedWidth = pnLeft->width();
    JvRollOut1->setVisible(expand);
    // The splitter is there only while the panel is rolled out.
    slMain->handle(1)->setVisible(expand);
    if (expand) {
        // Wide enough for the list's columns, or as wide as the user left it.
        int columns = 0;
        for (int column = 0; column < 4; ++column)
            columns += lvSensors->header()->sectionSize(column);
        // For example, columns of 44, 80, 60 and 70 sum to 254, giving 254 + 16 + 24 = 294; with
        // no saved width and 294 above 260, 294 wins.
        const int wanted = std::max({m_expandedWidth, columns + kButtonWidth + 24, 260});
        // The minimum is raised to the wanted width so that setSizes cannot hand the panel less;
        // the maximum is lifted because rolling in had fixed both.
        pnLeft->setMinimumWidth(wanted);
        pnLeft->setMaximumWidth(QWIDGETSIZE_MAX);
        // The sizes list always leaves the document area at least 200 pixels, even while the
        // splitter is still narrower.
        const int total = std::max(slMain->width(), wanted + 200);
        slMain->setSizes({wanted, total - wanted});
        // Once placed, the minimum drops to 150 so the user can drag the panel narrower than the
        // computed width.
        pnLeft->setMinimumWidth(150);
    } else {
        pnLeft->setFixedWidth(kButtonWidth);
    }
    // The arrow points the way the next click moves the panel.
    Button1->setText(expand ? QStringLiteral("«") : QStringLiteral("»"));
}

void TfmMain::setSensorListEnabled(bool enabled)
{
    // Window colour while the list can be used, button face while it cannot.
    QPalette palette = lvSensors->palette();
    palette.setColor(QPalette::Base, enabled ? QApplication::palette().color(QPalette::Base)
                                             : QApplication::palette().color(QPalette::Button));
    lvSensors->setPalette(palette);
    lvSensors->setEnabled(enabled);
}

void TfmMain::createStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("stbMain"));
    bar->setSizeGripEnabled(true);
    // One sunken label per status panel; the hint panel stretches on the left, and the others sit
    // at the right as permanent widgets in index order.
    for (int i = 0; i < StatusPanel::Count; ++i) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("stbMainPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setContentsMargins(3, 0, 3, 0);
        panel->setAlignment(i == StatusPanel::Hint ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        if (i == StatusPanel::Hint)
            bar->addWidget(panel, 1);
        else
            bar->addPermanentWidget(panel);
        m_statusPanels.append(panel);
    }
    bar->installEventFilter(this);
}

QLabel *TfmMain::StatusPanel(int index) const
{
    // QList::value gives nullptr for an index outside the list instead of failing.
    return m_statusPanels.value(index);
}

// The panel at index 0 gets no fixed width and takes what the layout leaves; panels from index 1
// on are sized from their current texts by StatusPanelWidths. This needs createStatusBar to have
// run, since first() needs a panel.
void TfmMain::stbMainResize()
{
    QList<QString> texts;
    for (const QLabel *panel : m_statusPanels)
        texts.append(panel->text());
    const QFontMetrics metrics(statusBar()->font());
    // Both sides of the frame plus the 3-pixel margins set in createStatusBar; a frame width of 1
    // adds 8 pixels.
    const int frame = 2 * (m_statusPanels.first()->frameWidth() + 3);
    const QList<int> widths = StatusPanelWidths(
        statusBar()->width(), texts, [&](const QString &text) { return metrics.horizontalAdvance(text); });
    for (int i = 1; i < int(m_statusPanels.size()); ++i)
        m_statusPanels[i]->setFixedWidth(widths[i] + frame);
}

QTimer *TfmMain::Timer(const QString &name) const
{
    const auto it = m_timers.find(name);
    // An unknown name gives nullptr.
    return it == m_timers.end() ? nullptr : it->second;
}

// The five named timers are created stopped, keyed by their object names, and are started
// elsewhere through Timer; only the action-update timer starts here.
void TfmMain::createTimers()
{
    const struct {
        const char *name;
        int interval;
        void (TfmMain::*handler)();
    } timers[] = {
        {"tmTime", 500, &TfmMain::tmTimeTimer},
        {"tmStartTime", 50, &TfmMain::tmStartTimeTimer}, // the data pump
        {"tmStartup", 500, &TfmMain::tmStartupTimer},
        {"tmOnce", 1000, &TfmMain::tmOnceTimer}, // periodic single measurement
        {"tmBT", 1000, &TfmMain::tmBTTimer}, // Bluetooth presence watch
    };
    for (const auto &t : timers) {
        auto *timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(t.name));
        timer->setInterval(t.interval);
        if (t.handler)
            connect(timer, &QTimer::timeout, this, t.handler);
        // The key is the object name, so Timer("tmOnce") finds the timer created from that entry.
        m_timers[timer->objectName()] = timer;
    }
    // Actions are brought up to date while the program idles, as often as a user can see.
    auto *update = new QTimer(this);
    update->setInterval(250);
    connect(update, &QTimer::timeout, this, &TfmMain::UpdateActions);
    update->start();
}
