#pragma once
// The standard input box: a caption, a prompt and an edit with a proposed text. True with
// the entered text when the user confirms, false when the user cancels.
#include <QString>
#include <functional>

class QWidget;

bool InputQuery(QWidget *parent, const QString &caption, const QString &prompt, QString &value);

// Tests answer the box themselves; an empty function goes back to the real box.
using InputQueryHook = std::function<bool(const QString &caption, const QString &prompt, QString &value)>;
void SetInputQueryHook(InputQueryHook hook);
