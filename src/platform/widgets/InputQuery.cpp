/*
 * Shows a text input box, or lets a set hook answer in its place; value changes only when the box
 * is confirmed.
 */
#include "platform/widgets/InputQuery.h"

#include <QInputDialog>

namespace
{
InputQueryHook g_hook;
}

void SetInputQueryHook(InputQueryHook hook)
{
    g_hook = std::move(hook);
}

bool InputQuery(QWidget *parent, const QString &caption, const QString &prompt, QString &value)
{
    if (g_hook)
        return g_hook(caption, prompt, value);
    bool ok = false;
    const QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = text;
    return ok;
}
