/*
 * Shared helpers for both mark windows. They make and group the tool actions, connect the
 * picture's mouse signals to a MarkEditor, map tools and kinds to their result lists, and run the
 * dialogs for scale length, deletion and mark colour. They keep no state of their own. The
 * connected lambdas hold the editor and the timer by reference, so these must live as long as the
 * connections do.
 */
#include "video/MarkWindowParts.h"

#include "core/Exceptions.h"
#include "core/Functions.h"
#include "platform/NumberFormat.h"
#include "platform/widgets/MessageBox.h"
#include "video/MarkListView.h"
#include "video/MarkPicture.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QInputDialog>
#include <QTabWidget>
#include <QTimer>

QAction *MarkWindowAction(QObject *owner, const char *name, const QString &caption, const QString &hint)
{
    auto *a = new QAction(caption, owner);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(hint);
    a->setStatusTip(hint);
    return a;
}

void NewMarkFigureActions(QObject *owner, QAction *&point, QAction *&line, QAction *&angle, QAction *&circle,
                          QAction *&axis)
{
    point = MarkWindowAction(owner, "acFiguresPoint", QStringLiteral("&Точка"),
                             QStringLiteral("Добавляет точку к изображению"));
    line = MarkWindowAction(owner, "acFiguresLine", QStringLiteral("&Отрезок"),
                            QStringLiteral("Добавляет отрезок к изображению"));
    angle = MarkWindowAction(owner, "acFiguresAngle", QStringLiteral("&Угол"),
                             QStringLiteral("Добавляет угол к изображению"));
    circle = MarkWindowAction(owner, "acFiguresCircle", QStringLiteral("&Окружность"),
                              QStringLiteral("Добавляет окружность к изображению"));
    axis = MarkWindowAction(owner, "acFiguresAxis", QStringLiteral("acFiguresAxis"),
                            QStringLiteral("Добавляет оси координат к изображению"));
}

void FollowMarkDrags(QObject *owner, MarkPicture *picture, MarkEditor &editor, QAction *move, QTimer &refresh,
                     const std::function<bool()> &frozen, const std::function<void()> &repaint,
                     const std::function<void()> &refreshLists)
{
    QObject::connect(picture, &MarkPicture::Pressed, owner, [&editor, move, repaint](int x, int y) {
        // A press picks a mark only while move is checked; with a drawing tool checked, the press
        // is ignored here.
        if (move->isChecked()) {
            editor.Press(x, y);
            repaint();
        }
    });
    QObject::connect(picture, &MarkPicture::Moved, owner, [&editor, &refresh, frozen, repaint](int x, int y) {
        // A null `frozen` means the picture is never frozen.
        if (frozen && frozen())
            return;
        // The list timer starts only when Move reports a change, so the lists are refilled at the
        // timer's pace rather than on each mouse move. The picture is repainted on every move.
        if (editor.Move(x, y))
            refresh.start();
        repaint();
    });
    // The timer keeps running after the release until its next tick sees Dragging false. That
    // gives the lists one last refresh at the final position.
    QObject::connect(picture, &MarkPicture::Released, owner, [&editor] { editor.Release(); });
    QObject::connect(&refresh, &QTimer::timeout, owner, [&editor, &refresh, refreshLists] {
        refreshLists();
        if (!editor.Dragging())
            refresh.stop();
    });
}

MarkListView *ListOfTool(MarkTool tool, MarkListView *points, MarkListView *lines, MarkListView *angles,
                         MarkListView *circles)
{
    switch (tool) {
    case MarkTool::Point:
        return points;
    case MarkTool::Line:
        return lines;
    case MarkTool::Angle:
        return angles;
    case MarkTool::Circle:
        return circles;
    // Move and Axis have no result list.
    default:
        return nullptr;
    }
}

MarkListView *ListOfKind(MarkKind kind, MarkListView *points, MarkListView *lines, MarkListView *angles,
                         MarkListView *circles)
{
    switch (kind) {
    case MarkKind::Point:
        return points;
    case MarkKind::Line:
        return lines;
    case MarkKind::Angle:
        return angles;
    case MarkKind::Circle:
        return circles;
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return nullptr;
}

bool AskScaleLength(QWidget *owner, tAxis &axes)
{
    bool ok = false;
    // The current length is offered as the default text, written with DecimalSeparator() to match
    // the local parse below.
    const QString text = QInputDialog::getText(
        owner, QStringLiteral("Ввод данных"), QStringLiteral("Введите длину масштабного отрезка"),
        QLineEdit::Normal, FormatFloat(QStringLiteral("0.0#"), axes.ScaleLength, DecimalSeparator()), &ok);
    if (!ok)
        return false;
    // Text that is not a number raises EConvertError and is shown as an error. Any other Exception
    // from the setter is shown as a warning. Both return false, so callers skip the refresh.
    try {
        axes.SetScaleLength(StrToFloatLocal(text));
    } catch (const EConvertError &e) {
        ShowError(owner, e.message());
        return false;
    } catch (const Exception &e) {
        ShowMessage(owner, e.message(), Caption::Warning, QMessageBox::Warning);
        return false;
    }
    return true;
}

bool DeleteSelectedMark(QWidget *owner, MarkListView *list, MarkEditor &editor)
{
    if (!list || list->selectedItems().isEmpty())
        return false;
    if (ShowMessage(owner, QStringLiteral("Удалить выделенный объект?"), Caption::Confirmation,
                    QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    // Only the first selected row is removed, even when several are selected.
    QTreeWidgetItem *item = list->selectedItems().first();
    // The mark is read from the row before the row is deleted; deleting the item also takes it out
    // of the tree.
    editor.Remove(list->MarkOf(item));
    delete item;
    return true;
}

QActionGroup *GroupMarkTools(QObject *owner, QAction *move, QAction *point, QAction *line, QAction *angle,
                             QAction *circle, QAction *axis, const std::function<void(MarkTool)> &choose)
{
    auto *group = new QActionGroup(owner);
    group->setExclusive(true);
    // Move is listed with the others so it joins the exclusive group; it is checked at the end, so
    // a window starts in move mode.
    const std::pair<QAction *, MarkTool> tools[] = {
        {move, MarkTool::Move},   {point, MarkTool::Point},   {line, MarkTool::Line},
        {angle, MarkTool::Angle}, {circle, MarkTool::Circle}, {axis, MarkTool::Axis},
    };
    for (const auto &[a, tool] : tools) {
        a->setCheckable(true);
        group->addAction(a);
        // The bindings are copied into named captures because structured bindings cannot be
        // captured directly before C++20.
        QObject::connect(a, &QAction::triggered, owner, [a = a, tool = tool, choose] {
            a->setChecked(true);
            choose(tool);
        });
    }
    // setChecked does not emit triggered, so `choose` is not called for this starting tool.
    move->setChecked(true);
    return group;
}

bool AskMarkColor(QWidget *owner, QColor &colour)
{
    const QColor chosen = QColorDialog::getColor(colour, owner);
    // A cancelled dialog returns an invalid colour, and `colour` is then left as it was.
    if (!chosen.isValid())
        return false;
    colour = chosen;
    return true;
}

void ClearPageSelection(QTabWidget *pages, int page)
{
    // For an index with no page, or a page that is not a MarkListView, qobject_cast yields null
    // and nothing is cleared.
    if (auto *list = qobject_cast<MarkListView *>(pages->widget(page)))
        list->clearSelection();
}
