/*
 * Builds the zero-level dialog: three read-only line edits, labelled X, Y and Z, sit in a row
 * above the corrector's key/value list. The dialog filters the events of each box. A double click
 * on a box is passed to ZERO_XDblClick, which writes the box's text under the key named by its
 * object name, or removes that key when the text is empty.
 */
#include "sensors/motion/SetZeroFM.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

TfmSetZero::TfmSetZero(QWidget *owner) : TfmCorrector(owner)
{
    setObjectName(QStringLiteral("fmSetZero"));
    setWindowTitle(QStringLiteral("Установка уровней"));
    resize(329, 196);
    vleData->setColumnWidth(0, 150);
    vleData->setColumnWidth(1, 150);
    auto *row = new QHBoxLayout;
    for (auto [box, name, label] :
         {std::tuple{&ZERO_X, "ZERO_X", "X: "}, std::tuple{&ZERO_Y, "ZERO_Y", "Y: "},
          std::tuple{&ZERO_Z, "ZERO_Z", "Z: "}}) {
        *box = new QLineEdit(this);
        (*box)->setObjectName(QString::fromLatin1(name));
        (*box)->setReadOnly(true);
        (*box)->setBackgroundRole(QPalette::Button);
        (*box)->installEventFilter(this);
        auto *caption = new QLabel(QString::fromLatin1(label), this);
        caption->setBuddy(*box);
        row->addWidget(caption);
        row->addWidget(*box, 1);
    }
    TopLayout()->addLayout(row);
}

void TfmSetZero::ZERO_XDblClick(QObject *sender)
{
    const auto *box = qobject_cast<QLineEdit *>(sender);
    if (!box || (box != ZERO_X && box != ZERO_Y && box != ZERO_Z))
        return;
    if (box->text().isEmpty())
        RemoveKey(box->objectName());
    else
        SetValue(box->objectName(), box->text());
}

bool TfmSetZero::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && qobject_cast<QLineEdit *>(watched))
        ZERO_XDblClick(watched);
    // The event still goes to the base filter, so the double click is not consumed here.
    return TfmCorrector::eventFilter(watched, event);
}
