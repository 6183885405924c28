/*
 * Creates a named list as a child of parent, fills it with items and selects index current.
 */
#include "sensors/scopes/DialogLists.h"

#include <QComboBox>

QComboBox *MakeList(QWidget *parent, const char *name, const QStringList &items, int current)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(items);
    list->setCurrentIndex(current);
    return list;
}
