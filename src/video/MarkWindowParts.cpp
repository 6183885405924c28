#include "video/MarkWindowParts.h"

#include "core/Exceptions.h"
#include "core/Functions.h"
#include "platform/NumberFormat.h"
#include "platform/widgets/MessageBox.h"
#include "video/MarkListView.h"

#include <QAction>
#include <QInputDialog>

QAction *MarkWindowAction(QObject *owner, const char *name, const QString &caption, const QString &hint)
{
    auto *a = new QAction(caption, owner);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(hint);
    a->setStatusTip(hint);
    return a;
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
    return nullptr;
}

bool AskScaleLength(QWidget *owner, tAxis &axes)
{
    bool ok = false;
    const QString text = QInputDialog::getText(
        owner, QStringLiteral("Ввод данных"), QStringLiteral("Введите длину масштабного отрезка"),
        QLineEdit::Normal, FormatFloat(QStringLiteral("0.0#"), axes.ScaleLength, DecimalSeparator()), &ok);
    if (!ok)
        return false;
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
    QTreeWidgetItem *item = list->selectedItems().first();
    editor.Remove(list->MarkOf(item));
    delete item;
    return true;
}
