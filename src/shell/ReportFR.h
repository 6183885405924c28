#pragma once
// The report editor frame: a rich-text editor with its tool bar (save, undo and redo,
// clipboard, bold, italic, underline, alignment, font size and name, character map), a
// status bar (caret position, modified mark) and a pop-up menu that also inserts the
// plot pictures, a camera picture and the processing window's report pictures. What is
// inserted comes from the report window, which fills the pop-up's picture items.
#include <QWidget>

class QAction;
class QActionGroup;
class QComboBox;
class QFileDialog;
class QFontComboBox;
class QLabel;
class QMenu;
class QSpinBox;
class QStatusBar;
class QTextCharFormat;
class QTextEdit;
class QToolBar;
class QToolButton;

class TfrReport : public QWidget
{
    Q_OBJECT
public:
    explicit TfrReport(QWidget *parent = nullptr);

    QTextEdit *Editor = nullptr;
    QToolBar *tbReport = nullptr;
    QToolButton *tbSave = nullptr;
    QToolButton *tbBold = nullptr;
    QToolButton *tbItalic = nullptr;
    QToolButton *tbUnderline = nullptr;
    QToolButton *tbAlignLeft = nullptr;    // Tag 0
    QToolButton *tbAlignRight = nullptr;   // Tag 1
    QToolButton *tbAlignCenter = nullptr;  // Tag 2
    QToolButton *tbAlignJustify = nullptr; // Tag 3
    QSpinBox *FontSize = nullptr;
    QFontComboBox *FontName = nullptr;
    QStatusBar *StatusBar = nullptr;
    QLabel *StatusPanel[3] = {};
    QMenu *jvpmReport = nullptr;
    QMenu *miProcess = nullptr; // one item per processing picture; item data = its index

    QAction *acUndo = nullptr;
    QAction *acRedo = nullptr;
    QAction *acCut = nullptr;
    QAction *acCopy = nullptr;
    QAction *acPaste = nullptr;
    QAction *acData = nullptr;
    QAction *acCamera = nullptr;
    QAction *acCharMap = nullptr;
    QFileDialog *sdFile = nullptr; // made on first use

    // Brings the tool bar in line with the selection and writes the caret position.
    void EditorSelectionChange();
    // Replaces every whole-word occurrence of `placeholder`, in any letter case.
    static void ReplacePlaceholder(QTextEdit *editor, const QString &placeholder, const QString &replacement);
    // Inserts a picture at the caret as rich text (a packed bitmap), replacing the selection.
    void InsertPicture(const QImage &picture);
    // Writes the report as rich text through a temporary file; false with a message shown.
    bool SaveToFile(const QString &fileName);
    // Asks for a file (with the question before an existing one is replaced) and saves.
    // False when the user cancelled or the file could not be written.
    bool Save();
    void acCopyExecute();
    // Enables the clipboard and undo actions by the editor's state.
    void UpdateActions();

Q_SIGNALS:
    void pictureChosen(int index); // an item of miProcess
    void dataRequested();          // acData
    void cameraRequested();        // acCamera

private:
    bool m_updating = false;
    QActionGroup *m_alignGroup = nullptr;

    void createActions();
    void createToolBar();
    void setAlignment(int tag);
    void mergeFormat(const QTextCharFormat &format);
    void textChanged();
    void showCharMap();
};
