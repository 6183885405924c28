#include "platform/widgets/ShortcutResolver.h"

#include <QAction>
#include <QApplication>
#include <QShortcutEvent>
#include <QWidget>

namespace
{

// The first enabled action with `key` on `start` and its parents up to its window.
QAction *nearestAction(QWidget *start, const QKeySequence &key)
{
    for (QWidget *widget = start; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        for (QAction *action : widget->actions()) {
            // A widget's own shortcut holds only while that widget itself has the focus.
            if (action->shortcutContext() == Qt::WidgetShortcut && widget != QApplication::focusWidget())
                continue;
            if (action->isEnabled() && action->shortcuts().contains(key))
                return action;
        }
    }
    return nullptr;
}

} // namespace

tShortcutResolver::tShortcutResolver(QObject *parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool tShortcutResolver::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Shortcut || !static_cast<QShortcutEvent *>(event)->isAmbiguous())
        return QObject::eventFilter(watched, event);
    QWidget *focus = QApplication::focusWidget();
    QAction *action = nearestAction(focus ? focus : QApplication::activeWindow(),
                                    static_cast<QShortcutEvent *>(event)->key());
    if (!action)
        return QObject::eventFilter(watched, event);
    action->trigger();
    return true;
}
