#pragma once
// The report's text editor: a rich-text editor that also pastes pictures from the
// clipboard, as a word processor does.
#include <QTextEdit>

class TReportEdit : public QTextEdit
{
    Q_OBJECT
public:
    using QTextEdit::QTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};
