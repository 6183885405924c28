#pragma once
// The drop-down lists of the sensors' settings dialogs: named so that tests and the
// windows' reply handlers find them, filled, with an item chosen.
#include <QStringList>

class QComboBox;
class QWidget;

QComboBox *MakeList(QWidget *parent, const char *name, const QStringList &items, int current);
