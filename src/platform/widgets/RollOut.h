#pragma once
// A collapsible panel: a header button with the panel's caption above a content area
// that the button (or the program) shows and hides.
#include <QWidget>

class QToolButton;

class tRollOut : public QWidget
{
    Q_OBJECT
public:
    explicit tRollOut(const QString &caption, QWidget *parent = nullptr);

    QWidget *Content() const { return m_content; }
    QToolButton *Button() const { return m_button; }
    bool IsCollapsed() const { return m_collapsed; }
    // Emits Collapsed or Expanded when the state changes.
    void SetCollapsed(bool collapsed);

Q_SIGNALS:
    void Collapsed();
    void Expanded();
    // The user's click on the header, after the state changed.
    void ButtonClicked();

private:
    QToolButton *m_button;
    QWidget *m_content;
    bool m_collapsed = false;
};
