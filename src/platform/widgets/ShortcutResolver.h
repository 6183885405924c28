#pragma once
// A key that two enabled actions claim at once (a child window's own action, which holds
// while the focus is inside that window, and the frame's, which holds everywhere) leaves Qt
// unable to choose: it reports an ambiguous shortcut and runs neither. Installed on the
// application, this resolver gives such a key to the action nearest to the focus: the first
// enabled one with the key among the actions of the focus widget (the active window when
// nothing has the focus) and its parents, up to its window. So a child window's own action
// comes first while the focus is in it, and the frame's action otherwise; the frame's action
// also comes before its menu bar's accelerator of the same key. A conflict with no such
// action on the focus chain stays Qt's.
#include <QObject>

class tShortcutResolver : public QObject
{
public:
    explicit tShortcutResolver(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
