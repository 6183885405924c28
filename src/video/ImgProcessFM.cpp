/*
 * A still-picture measuring window. It builds the toolbar, the picture with its drawing box and
 * the tabbed result lists. It then sends mouse events from the picture to the MarkEditor and adds
 * each mark the editor completes to the lists through MarkPages. The editor owns the marks; the
 * list rows only point at them, so rows must go before the marks they show. repaintBox is the
 * common end of most handlers: it repaints the box and recomputes which actions are enabled.
 */
#include "video/ImgProcessFM.h"

#include "core/Exceptions.h"
#include "core/Functions.h"
#include "measure/DataExport.h"
#include "platform/ChildSignals.h"
#include "platform/NumberFormat.h"
#include "platform/widgets/MessageBox.h"
#include "video/MarkPicture.h"
#include "video/MarkWindowParts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

TfmImgProcess::TfmImgProcess(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmImgProcess"));
    setWindowTitle(QStringLiteral("Фотография"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    resize(963, 531);

    tbProcess = new QToolBar(this);
    tbProcess->setObjectName(QStringLiteral("tbProcess"));
    tbProcess->setToolButtonStyle(Qt::ToolButtonTextOnly);
    acActionsMove = action("acActionsMove", "&Выделение...", "Выделяет и перемещает выделенный объект");
    // The caption is kept as written. The action is checkable, and click reads it to decide
    // whether the tool stays chosen after a mark is completed.
    acActionsPin = action("acActionsPin", "acFixTool", "Фиксирует текущий инструмент ");
    NewMarkFigureActions(this, acFiguresPoint, acFiguresLine, acFiguresAngle, acFiguresCircle, acFiguresAxis);
    acFiguresRuler =
        action("acFiguresRuler", "&Масштабный отрезок", "Устанавливает длину масштабного отрезка");
    acActionsDelete = action("acActionsDelete", "&Удалить", "Удаляет выделенный объект");
    acActionsHide = action("acActionsHide", "&Объекты",
                           "Показать все объекты или только присутствующие на текущем кадре");
    acActionsColor = action("acActionsColor", "&Цвет...", "Задает цвет объектов");
    acCopyToClipboard =
        action("acCopyToClipboard", "&Скопировать...", "Скопировать изображение в буфер обмена");
    acCopyToFile = action("acCopyToFile", "Со&хранить...", "Сохранить изображение в файл");
    acActionsDelete->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    acActionsPin->setCheckable(true);
    acActionsHide->setCheckable(true);
    // The hide action starts invisible. updateActions still sets its enabled state, and triggering
    // it only repaints.
    acActionsHide->setVisible(false);
    // The grouped tool actions pass the chosen tool to the pages and then repaint, so a mark
    // half-built in the old tool vanishes at once.
    m_tools = GroupMarkTools(this, acActionsMove, acFiguresPoint, acFiguresLine, acFiguresAngle,
                             acFiguresCircle, acFiguresAxis, [this](MarkTool tool) {
                                 m_pages.ChooseTool(tool);
                                 repaintBox();
                             });
    tbProcess->addActions({acActionsMove, acActionsPin});
    tbProcess->addSeparator();
    tbProcess->addActions({acFiguresPoint, acFiguresLine, acFiguresAngle, acFiguresCircle});
    tbProcess->addSeparator();
    tbProcess->addAction(acFiguresAxis);
    tbProcess->addSeparator();
    tbProcess->addAction(acFiguresRuler);
    tbProcess->addSeparator();
    tbProcess->addActions({acActionsDelete, acActionsHide});
    tbProcess->addSeparator();
    tbProcess->addAction(acActionsColor);
    tbProcess->addSeparator();
    tbProcess->addActions({acCopyToFile, acCopyToClipboard});
    btnOK = new QPushButton(QStringLiteral("OK     "));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    tbProcess->addWidget(btnOK);

    pnView = new QWidget;
    pnView->setObjectName(QStringLiteral("pnView"));
    imImage = new MarkPicture(pnView);
    imImage->setObjectName(QStringLiteral("imImage"));
    imImage->Box()->setObjectName(QStringLiteral("pbObjects"));
    auto *viewLayout = new QVBoxLayout(pnView);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    viewLayout->addWidget(imImage);

    pcFile = new QTabWidget;
    pcFile->setObjectName(QStringLiteral("pcFile"));
    // Build fills the four list pointers, so lvPoints to lvCircle are valid only after this call.
    // The loop at 457 and ClearMarks depend on that.
    m_pages.Build(pcFile, lvPoints, lvLines, lvAngles, lvCircle);

    slMain = new QSplitter(Qt::Horizontal);
    slMain->setObjectName(QStringLiteral("slMain"));
    slMain->addWidget(pnView);
    slMain->addWidget(pcFile);
    // The picture side starts 407 pixels wide and the lists take the rest of the 963-pixel window.
    // Stretch factor 1 on the lists sends extra width to them.
    slMain->setSizes({407, 963 - 407});
    slMain->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tbProcess);
    layout->addWidget(slMain, 1);

    // The 100 ms timer is only configured here. FollowMarkDrags is given it together with the
    // editor and the repaint and refresh callbacks.
    tmUpdate.setInterval(100);
    // No visibility filter is passed, so every mark is drawn. The first mark, which is the axes
    // set up below, is drawn in lime and the rest in cdMain.
    imImage->PaintMarks = [this](QPainter &canvas) { m_editor.Paint(canvas, cdMain); };
    connect(imImage, &MarkPicture::Clicked, this, &TfmImgProcess::click);
    FollowMarkDrags(
        this, imImage, m_editor, acActionsMove, tmUpdate, {}, [this] { repaintBox(); },
        [this] { m_pages.RefreshAll(); });
    // Leaving the picture ends any drag, so a button released outside cannot leave a mark stuck to
    // the mouse.
    connect(imImage, &MarkPicture::Left, this, [this] {
        m_editor.Release();
        repaintBox();
    });
    // When the picture is shown at another size, every mark is mapped from the old rectangle to
    // the new one, so it stays on the same spot of the picture.
    connect(imImage, &MarkPicture::Rescaled, this, [this](const QRect &from, const QRect &to) {
        m_editor.MapRect(from, to);
        repaintBox();
    });

    connect(acFiguresRuler, &QAction::triggered, this, [this] { m_pages.AskScaleLength(this); });
    connect(acActionsDelete, &QAction::triggered, this, [this] {
        if (m_pages.DeleteSelected(this))
            repaintBox();
    });
    connect(acActionsHide, &QAction::triggered, this, &TfmImgProcess::repaintBox);
    connect(acActionsColor, &QAction::triggered, this, [this] {
        if (AskMarkColor(this, cdMain))
            repaintBox();
    });
    connect(acCopyToClipboard, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setImage(imImage->Picture()); });
    connect(acCopyToFile, &QAction::triggered, this, &TfmImgProcess::saveToFile);
    connect(btnOK, &QPushButton::clicked, this, &TfmImgProcess::okClicked);
    m_pages.FollowPages(this, [this] { updateActions(); });
    for (MarkListView *list : {lvPoints, lvLines, lvAngles, lvCircle}) {
        connect(list, &QTreeWidget::itemSelectionChanged, this, &TfmImgProcess::updateActions);
        // Only a row that ended up selected counts. Its mark's Selected flag is set before the
        // repaint.
        connect(list, &QTreeWidget::itemClicked, this, [this, list](QTreeWidgetItem *item) {
            if (!item->isSelected())
                return;
            if (tGraphicObject *mark = list->MarkOf(item))
                mark->Selected = true;
            repaintBox();
        });
    }

    // The axes stand with their origin at (50, 50) until the user places others.
    auto axes = std::make_unique<tAxis>(0, 0);
    // The axes are built at the origin and then moved by (50, 50). SetAxes puts them in front of
    // any other mark.
    axes->MoveBy(50, 50);
    m_editor.SetAxes(std::move(axes));
    updateActions();
}

TfmImgProcess::~TfmImgProcess()
{
    // The rows are cleared here, before the editor member is destroyed with the marks they point
    // to.
    ClearMarks();
    // The file pages and mark lists signal while the base destructor takes them down.
    DisconnectChildSignals(this);
}

QAction *TfmImgProcess::action(const char *name, const QString &caption, const QString &hint)
{
    return MarkWindowAction(this, name, caption, hint);
}

void TfmImgProcess::LoadPicture(const QImage &picture)
{
    if (picture.isNull())
        return;
    // ClearMarks keeps the axes, so their place and scale survive a new picture. The marks are
    // cleared before the picture changes.
    ClearMarks();
    imImage->SetPicture(picture);
    repaintBox();
}

void TfmImgProcess::ClearMarks()
{
    // The rows go first because they hold raw pointers to the marks that Clear destroys next.
    for (MarkListView *list : {lvPoints, lvLines, lvAngles, lvCircle})
        list->clear();
    m_editor.Clear(true);
    updateActions();
}

void TfmImgProcess::RefreshList(MarkListView *list)
{
    list->UpdateListView(m_editor.Axes());
}

void TfmImgProcess::repaintBox()
{
    imImage->Box()->update();
    updateActions();
}

void TfmImgProcess::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    repaintBox();
}

void TfmImgProcess::updateActions()
{
    // The scale segment belongs to the axes, so the ruler works only while the editor's first mark
    // is the axes.
    acFiguresRuler->setEnabled(m_editor.Axes() != nullptr);
    const MarkListView *list = m_pages.Active();
    // Deleting needs a selected row in the active page. With no active page, the action is
    // disabled.
    acActionsDelete->setEnabled(list && !list->selectedItems().isEmpty());
    // More than one mark means something besides the first mark, which is normally the axes.
    acActionsHide->setEnabled(m_editor.Marks().size() > 1);
}

void TfmImgProcess::click(int x, int y)
{
    tGraphicObject *mark = m_editor.Click(x, y);
    if (mark) {
        // A still picture has no frames, so every new mark is stamped frame 0 and time 0 before it
        // is listed.
        mark->Frame = 0;
        mark->Time = 0;
        // AddMark returns false for new axes, which have no row. Every row is then recomputed,
        // since coordinates, lengths and line angles are measured against the axes.
        if (!m_pages.AddMark(mark))
            m_pages.RefreshAll(); // new axes: every row against them
        // Unless the tool is pinned, completing a mark switches to the selection tool. Triggering
        // the action runs its handlers as a user click would.
        if (!acActionsPin->isChecked() && !acActionsMove->isChecked())
            acActionsMove->trigger();
    }
    // The repaint runs for every click, including ones that only placed a point of an unfinished
    // mark, because that point is drawn from the editor.
    repaintBox();
}

void TfmImgProcess::saveToFile()
{
    QFileDialog dialog(this, QStringLiteral("Экспорт данных"));
    dialog.setObjectName(QStringLiteral("sdPicture"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters({QStringLiteral("Графические файлы (*.bmp)"), QStringLiteral("Все файлы (*.*)")});
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    // Nothing is written if the dialog is cancelled or no file is chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    try {
        // This is the picture shown by imImage. A failed write is reported in a message box
        // instead of leaving the dialog.
        SaveImageToBmp(imImage->Picture(), dialog.selectedFiles().first());
    } catch (const Exception &e) {
        ShowError(this, e.message());
    }
}

void TfmImgProcess::okClicked()
{
    // Each nonempty list leaves the dialog with its last row current and selected. Empty lists are
    // skipped, because topLevelItem(-1) has no row.
    for (MarkListView *list : {lvPoints, lvLines, lvAngles, lvCircle}) {
        if (list->topLevelItemCount() > 0) {
            QTreeWidgetItem *last = list->topLevelItem(list->topLevelItemCount() - 1);
            list->setCurrentItem(last);
            last->setSelected(true);
        }
    }
    accept();
}
