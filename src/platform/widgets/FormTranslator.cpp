/*
 * Translates a form from a language file: the form's object name selects a section, each entry's
 * component name finds an object under the form, and ApplyText sets one named text property on it.
 * Each setter tries Qt classes in turn and returns false when the object is none of them, so
 * ApplyFormTexts counts only the texts it actually set. TranslateForm applies the current
 * language.
 */
#include "platform/widgets/FormTranslator.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace
{

// Property names in the language file match in any letter case, so "caption" and "CAPTION" both
// select the caption setter.
bool is(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// A page of a tab widget carries its caption in the tab widget.
QTabWidget *tabWidgetOf(QWidget *page)
{
    // QTabWidget keeps its pages in an internal QStackedWidget, so a page's parent is that stack
    // and the tab widget is the stack's parent.
    QWidget *parent = page->parentWidget();
    if (parent && qobject_cast<QStackedWidget *>(parent))
        return qobject_cast<QTabWidget *>(parent->parentWidget());
    return nullptr;
}

bool setCaption(QObject *object, const QString &text)
{
    if (auto *action = qobject_cast<QAction *>(object)) {
        action->setText(text);
        return true;
    }
    if (auto *menu = qobject_cast<QMenu *>(object)) {
        menu->setTitle(text);
        return true;
    }
    if (auto *box = qobject_cast<QGroupBox *>(object)) {
        box->setTitle(text);
        return true;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(object)) {
        button->setText(text);
        return true;
    }
    if (auto *label = qobject_cast<QLabel *>(object)) {
        label->setText(text);
        return true;
    }
    // Any other widget is either a tab page, which gets its tab's text, or gets its window title.
    // So an entry with an empty component name sets the form's own caption.
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return false;
    if (QTabWidget *tabs = tabWidgetOf(widget)) {
        tabs->setTabText(tabs->indexOf(widget), text);
        return true;
    }
    widget->setWindowTitle(text);
    return true;
}

bool setHint(QObject *object, const QString &text)
{
    // A hint fills both the tooltip and the status-bar tip.
    if (auto *action = qobject_cast<QAction *>(object)) {
        action->setToolTip(text);
        action->setStatusTip(text);
        return true;
    }
    if (auto *widget = qobject_cast<QWidget *>(object)) {
        widget->setToolTip(text);
        widget->setStatusTip(text);
        return true;
    }
    return false;
}

bool setTextProperty(QObject *object, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(object)) {
        edit->setText(text);
        return true;
    }
    if (auto *edit = qobject_cast<QPlainTextEdit *>(object)) {
        edit->setPlainText(text);
        return true;
    }
    if (auto *edit = qobject_cast<QTextEdit *>(object)) {
        edit->setPlainText(text);
        return true;
    }
    if (auto *combo = qobject_cast<QComboBox *>(object)) {
        // An editable combo takes the text into its edit; a non-editable one only selects an item
        // with that text, if there is one.
        combo->setCurrentText(text);
        return true;
    }
    return setCaption(object, text);
}

bool setItems(QObject *object, const QString &text)
{
    auto *combo = qobject_cast<QComboBox *>(object);
    if (!combo)
        return false;
    // Only the texts change: the number of items and the chosen one stay.
    const QStringList items = text.split(QLatin1Char('\n'));
    // Items arrive one per line. Extra lines are ignored, and items without a line keep their
    // text: three items and "a\nb" rename only the first two.
    for (int i = 0; i < combo->count() && i < items.size(); ++i)
        combo->setItemText(i, items[i]);
    return true;
}

bool setColumns(QObject *object, const QString &text)
{
    const QStringList columns = text.split(QLatin1Char('\n'));
    if (auto *tree = qobject_cast<QTreeWidget *>(object)) {
        QTreeWidgetItem *header = tree->headerItem();
        for (int i = 0; i < header->columnCount() && i < columns.size(); ++i)
            header->setText(i, columns[i]);
        return true;
    }
    if (auto *table = qobject_cast<QTableWidget *>(object)) {
        for (int i = 0; i < table->columnCount() && i < columns.size(); ++i) {
            // A column with no header item gets a new one, which the table then owns.
            if (QTableWidgetItem *item = table->horizontalHeaderItem(i))
                item->setText(columns[i]);
            else
                table->setHorizontalHeaderItem(i, new QTableWidgetItem(columns[i]));
        }
        return true;
    }
    return false;
}

// An empty name, or the form's own name, addresses the form itself. Otherwise the first descendant
// at any depth with that name, in any case, is used, and null is returned when none matches, which
// ApplyText turns into false.
QObject *findComponent(QWidget *form, const QString &name)
{
    if (name.isEmpty() || name.compare(form->objectName(), Qt::CaseInsensitive) == 0)
        return form;
    const QList<QObject *> children = form->findChildren<QObject *>();
    for (QObject *child : children) {
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

} // namespace

bool ApplyText(QObject *object, const QString &property, const QString &text)
{
    if (!object)
        return false;
    if (is(property, "Caption"))
        return setCaption(object, text);
    if (is(property, "Hint"))
        return setHint(object, text);
    if (is(property, "Text"))
        return setTextProperty(object, text);
    if (is(property, "Items"))
        return setItems(object, text);
    if (is(property, "Columns"))
        return setColumns(object, text);
    return false;
}

int ApplyFormTexts(QWidget *form, const LanguageFile &language)
{
    if (!form || form->objectName().isEmpty())
        return 0;
    int applied = 0;
    const QList<LanguageFile::Entry> entries = language.formEntries(form->objectName());
    for (const LanguageFile::Entry &entry : entries) {
        // An entry whose component is missing, or whose property does not apply to it, is skipped
        // silently and not counted.
        if (ApplyText(findComponent(form, entry.component), entry.property, entry.text))
            ++applied;
    }
    return applied;
}

int TranslateForm(QWidget *form)
{
    const std::shared_ptr<const LanguageFile> language = CurrentLanguage();
    return language ? ApplyFormTexts(form, *language) : 0;
}
