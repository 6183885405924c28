#pragma once
// Applies the texts of a language file to a form: the section named after the form's object
// name, each entry to the form's child (widget, action, menu...) of that object name.
#include "platform/LanguageFile.h"

class QObject;
class QWidget;

// Applies the entries of `language` for `form`; returns how many texts were set.
int ApplyFormTexts(QWidget *form, const LanguageFile &language);
// Applies the current language (SetCurrentLanguage) to a form; forms call it at the end of
// their construction. Does nothing for the built-in language.
int TranslateForm(QWidget *form);
// Sets one property ("Caption", "Hint", "Text", "Items", "Columns") of one object;
// false when the object has no such property.
bool ApplyText(QObject *object, const QString &property, const QString &text);
