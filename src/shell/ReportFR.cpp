/*
 * Builds the report editor frame: a TReportEdit with a tool bar, a context menu and a three-panel
 * status bar. Caret and selection changes refresh the formatting controls and the edit actions.
 * The formatting controls write to the editor through mergeFormat and setAlignment.
 * EditorSelectionChange sets those same controls from the editor with m_updating raised, so
 * showing a format never applies it back. Data, camera and processing-picture requests are only
 * emitted as signals for the owning window to serve. Saving writes the document as RTF through a
 * save dialog created once, then clears the modified flag.
 */
#include "shell/ReportFR.h"

#include "platform/ReplaceFile.h"
#include "platform/richtext/PackedDib.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/widgets/MessageBox.h"
#include "shell/CharMapFM.h"
#include "shell/ReportEdit.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFontComboBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// Indexed by alignment tag: 0 left, 1 right, 2 centre, 3 justify. alignmentIcon, alignmentTag and
// the byTag button arrays use the same numbering.
const Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};

// An image of four text lines set with the alignment of the tag.
QIcon alignmentIcon(int tag)
{
    // The four lines lie at y 2, 6, 10 and 14. Justify draws them all 14 long, right alignment
    // ends them at x 15, and centre splits the slack, so a length of 9 starts at (16-9)/2 = 3.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 1));
    const int lengths[] = {14, 9, 12, 7};
    for (int i = 0; i < 4; ++i) {
        const int length = tag == 3 ? 14 : lengths[i];
        const int left = tag == 1 ? 15 - length : tag == 2 ? (16 - length) / 2 : 1;
        painter.drawLine(left, 2 + i * 4, left + length - 1, 2 + i * 4);
    }
    return QIcon(pixmap);
}

// Centre is tested first. Anything without centre, justify or right counts as left (tag 0).
int alignmentTag(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return 2;
    if (alignment & Qt::AlignJustify)
        return 3;
    if (alignment & Qt::AlignRight)
        return 1;
    return 0;
}
} // namespace

TfrReport::TfrReport(QWidget *parent) : QWidget(parent)
{
    Editor = new TReportEdit(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->setAcceptRichText(true);
    Editor->setTabChangesFocus(false);
    Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The default font is set in pixels, so its pointSizeF is -1, which EditorSelectionChange
    // guards against.
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    Editor->document()->setDefaultFont(font);
    // A custom policy lets right-click show jvpmReport instead of QTextEdit's own menu.
    Editor->setContextMenuPolicy(Qt::CustomContextMenu);

    // The actions must exist before the tool bar, which places some of them.
    createActions();
    createToolBar();

    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    // Panel 0 shows the caret's line and column, and panel 1 shows the modified mark.
    const int widths[] = {120, 60, 50};
    for (int i = 0; i < 3; ++i) {
        StatusPanel[i] = new QLabel(StatusBar);
        StatusPanel[i]->setFixedWidth(widths[i]);
        StatusBar->addWidget(StatusPanel[i]);
    }
    StatusPanel[1]->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tbReport);
    layout->addWidget(Editor, 1);
    layout->addWidget(StatusBar);

    connect(Editor, &QTextEdit::cursorPositionChanged, this, &TfrReport::EditorSelectionChange);
    connect(Editor, &QTextEdit::selectionChanged, this, &TfrReport::EditorSelectionChange);
    connect(Editor, &QTextEdit::textChanged, this, &TfrReport::textChanged);
    connect(Editor, &QTextEdit::copyAvailable, this, [this](bool) { UpdateActions(); });
    connect(Editor, &QTextEdit::undoAvailable, this, [this](bool) { UpdateActions(); });
    connect(Editor, &QTextEdit::redoAvailable, this, [this](bool) { UpdateActions(); });
    // Clipboard changes also refresh the actions, so Paste follows what another program has
    // copied.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TfrReport::UpdateActions);
    // For a scroll area the reported point is relative to the viewport, hence the mapping from it.
    connect(Editor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { jvpmReport->popup(Editor->viewport()->mapToGlobal(at)); });
    // Sets the initial enabled state before any editor signal arrives.
    UpdateActions();
}

void TfrReport::createActions()
{
    // Every action is added to this frame with WidgetWithChildrenShortcut, so its shortcuts work
    // only while the focus is in the frame or the editor. The handler may be a member pointer or a
    // lambda.
    auto make = [this](const QString &text, const QKeySequence &shortcut, auto handler) {
        auto *action = new QAction(text, this);
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
        return action;
    };
    acUndo =
        make(QStringLiteral("Отменить"), QKeySequence(QStringLiteral("Ctrl+Z")), [this] { Editor->undo(); });
    acRedo =
        make(QStringLiteral("Повторить"), QKeySequence(QStringLiteral("Ctrl+R")), [this] { Editor->redo(); });
    acCut =
        make(QStringLiteral("Вырезать"), QKeySequence(QStringLiteral("Ctrl+X")), [this] { Editor->cut(); });
    acCopy =
        make(QStringLiteral("Копировать"), QKeySequence(QStringLiteral("Ctrl+C")), &TfrReport::acCopyExecute);
    acPaste =
        make(QStringLiteral("Вставить"), QKeySequence(QStringLiteral("Ctrl+V")), [this] { Editor->paste(); });
    // acData gets no shortcut through make; setShortcuts then gives it two.
    acData = make(QStringLiteral("&Данные"), QKeySequence(), [this] { Q_EMIT dataRequested(); });
    // The Cyrillic letters on the same keys work too.
    acData->setShortcuts({QKeySequence(QStringLiteral("Ctrl+D")), QKeySequence(QStringLiteral("Ctrl+В"))});
    acData->setToolTip(QStringLiteral("Вставить копию экрана сбора данных"));
    acCamera = make(QStringLiteral("Камера"), QKeySequence(), [this] { Q_EMIT cameraRequested(); });
    acCamera->setShortcuts({QKeySequence(QStringLiteral("Ctrl+W")), QKeySequence(QStringLiteral("Ctrl+Ц"))});
    acCamera->setToolTip(QStringLiteral("Вставить снимок с Web-камеры"));
    acCharMap = make(QStringLiteral("&Таблица символов..."), QKeySequence(), &TfrReport::showCharMap);

    jvpmReport = new QMenu(this);
    jvpmReport->addAction(acUndo);
    jvpmReport->addAction(acRedo);
    jvpmReport->addSeparator();
    jvpmReport->addAction(acCut);
    jvpmReport->addAction(acCopy);
    jvpmReport->addAction(acPaste);
    jvpmReport->addSeparator();
    jvpmReport->addAction(acData);
    // miProcess starts disabled and empty. TfmReport fills it with one item per picture, each
    // carrying its index as data.
    miProcess = jvpmReport->addMenu(QStringLiteral("Обработка"));
    miProcess->setEnabled(false);
    connect(miProcess, &QMenu::triggered, this, [this](QAction *item) {
        const int index = item->data().toInt();
        // Data that is missing converts to 0 rather than -1, so only an explicit -1 is ignored.
        if (index != -1)
            Q_EMIT pictureChosen(index);
    });
    jvpmReport->addAction(acCamera);
}

void TfrReport::createToolBar()
{
    tbReport = new QToolBar(this);
    auto button = [this](const QString &text, const QString &tip, bool checkable) {
        auto *b = new QToolButton(tbReport);
        b->setText(text);
        b->setToolTip(tip);
        b->setCheckable(checkable);
        b->setAutoRaise(true);
        tbReport->addWidget(b);
        return b;
    };
    tbSave = button(QStringLiteral("Сохранить"), QStringLiteral("Сохранить отчет"), false);
    connect(tbSave, &QToolButton::clicked, this, [this] { Save(); });
    tbReport->addSeparator();
    // The order is Undo, Redo, a separator, then Copy, Paste and Cut.
    for (QAction *action : {acUndo, acRedo, acCopy, acPaste, acCut}) {
        tbReport->addAction(action);
        if (action == acRedo)
            tbReport->addSeparator();
    }
    tbReport->addSeparator();
    tbBold = button(QStringLiteral("Ж"), QStringLiteral("Полужирный"), true);
    tbItalic = button(QStringLiteral("К"), QStringLiteral("Курсив"), true);
    tbUnderline = button(QStringLiteral("Ч"), QStringLiteral("Подчеркнутый"), true);
    // Each style button is drawn in its own style so that it shows what it does.
    QFont bold = tbBold->font();
    bold.setBold(true);
    tbBold->setFont(bold);
    QFont italic = tbItalic->font();
    italic.setItalic(true);
    tbItalic->setFont(italic);
    QFont underline = tbUnderline->font();
    underline.setUnderline(true);
    tbUnderline->setFont(underline);
    // toggled also fires when EditorSelectionChange sets the check state; mergeFormat then returns
    // early because m_updating is set.
    connect(tbBold, &QToolButton::toggled, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        mergeFormat(format);
    });
    connect(tbItalic, &QToolButton::toggled, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        mergeFormat(format);
    });
    connect(tbUnderline, &QToolButton::toggled, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontUnderline(on);
        mergeFormat(format);
    });
    tbReport->addSeparator();

    tbAlignLeft = button(QString(), QStringLiteral("По левому краю"), true);
    tbAlignCenter = button(QString(), QStringLiteral("По центру"), true);
    tbAlignRight = button(QString(), QStringLiteral("По правому краю"), true);
    tbAlignJustify = button(QString(), QStringLiteral("По ширине"), true);
    // The array follows the tag numbering (left, right, centre, justify), not the order in which
    // the buttons are added.
    QToolButton *byTag[] = {tbAlignLeft, tbAlignRight, tbAlignCenter, tbAlignJustify};
    for (int tag = 0; tag < 4; ++tag) {
        byTag[tag]->setIcon(alignmentIcon(tag));
        // The alignment buttons share the tool bar as parent, and only they are auto-exclusive, so
        // they act as one radio group apart from the style buttons.
        byTag[tag]->setAutoExclusive(true);
        byTag[tag]->setProperty("Tag", tag);
        // clicked, unlike toggled, is not emitted by setChecked, so refreshing the check state
        // never changes the alignment.
        connect(byTag[tag], &QToolButton::clicked, this, [this, tag] { setAlignment(tag); });
    }
    tbReport->addSeparator();

    FontSize = new QSpinBox(tbReport);
    FontSize->setRange(1, 1638);
    // Starts at 10 until EditorSelectionChange shows the caret's size.
    FontSize->setValue(10);
    tbReport->addWidget(FontSize);
    // valueChanged also fires on programmatic setValue, and mergeFormat's guard drops it then.
    connect(FontSize, &QSpinBox::valueChanged, this, [this](int size) {
        QTextCharFormat format;
        format.setFontPointSize(size);
        mergeFormat(format);
    });
    FontName = new QFontComboBox(tbReport);
    // Only scalable fonts are offered.
    FontName->setFontFilters(QFontComboBox::ScalableFonts);
    FontName->setCurrentFont(QFont(QStringLiteral("Tahoma")));
    tbReport->addWidget(FontName);
    // setCurrentFont in EditorSelectionChange fires this as well, and the guard drops it.
    connect(FontName, &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        QTextCharFormat format;
        format.setFontFamilies({font.family()});
        mergeFormat(format);
    });
    tbReport->addSeparator();
    tbReport->addAction(acCharMap);
}

void TfrReport::mergeFormat(const QTextCharFormat &format)
{
    // Returns while EditorSelectionChange is setting the controls, so showing a format never
    // applies it.
    if (m_updating)
        return;
    // With nothing selected the word at the caret changes.
    QTextCursor cursor = Editor->textCursor();
    // For example, with the caret inside a word and Bold toggled, the whole word turns bold.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    // Also merged into the editor's current format, so text typed next uses it.
    Editor->mergeCurrentCharFormat(format);
}

void TfrReport::setAlignment(int tag)
{
    // Tags outside 0..3 are ignored, which keeps kAlignments indexing in range.
    if (m_updating || tag < 0 || tag > 3)
        return;
    Editor->setAlignment(kAlignments[tag]);
}

void TfrReport::EditorSelectionChange()
{
    // Raised for the whole refresh, so none of the control changes below write formats back.
    m_updating = true;
    const QTextCharFormat format = Editor->currentCharFormat();
    // Any weight at or above QFont::Bold checks the button.
    tbBold->setChecked(format.fontWeight() >= QFont::Bold);
    tbItalic->setChecked(format.fontItalic());
    tbUnderline->setChecked(format.fontUnderline());
    // A format without a point size falls back to the document default. With the pixel-sized
    // default that is -1 too, and the spin box keeps its value.
    const double size =
        format.fontPointSize() > 0 ? format.fontPointSize() : Editor->document()->defaultFont().pointSizeF();
    if (size > 0)
        FontSize->setValue(qRound(size));
    const QStringList families = format.fontFamilies().toStringList();
    FontName->setCurrentFont(
        QFont(families.isEmpty() ? Editor->document()->defaultFont().family() : families.first()));
    QToolButton *byTag[] = {tbAlignLeft, tbAlignRight, tbAlignCenter, tbAlignJustify};
    // Checking one auto-exclusive button unchecks the other three.
    byTag[alignmentTag(Editor->alignment())]->setChecked(true);

    const QTextCursor cursor = Editor->textCursor();
    const int start = cursor.selectionStart();
    const QTextBlock block = Editor->document()->findBlock(start);
    const int line = block.blockNumber() + 1;
    // Line and column are 1-based and taken from the selection start. Line counts blocks
    // (paragraphs), not wrapped lines. A start at position 12 in a block that begins at 10 shows
    // column 3.
    const int column = start - block.position() + 1;
    StatusPanel[0]->setText(QString::asprintf("Line: %3d   Col: %3d", line, column));
    m_updating = false;
    UpdateActions();
}

void TfrReport::ReplacePlaceholder(QTextEdit *editor, const QString &placeholder, const QString &replacement)
{
    QTextDocument *document = editor->document();
    QTextCursor edit(document);
    // The edit block groups every replacement into one undo step.
    edit.beginEditBlock();
    // Only whole-word matches are replaced. No FindCaseSensitively flag is given, so case is
    // ignored.
    QTextCursor found = document->find(placeholder, 0, QTextDocument::FindWholeWords);
    while (!found.isNull()) {
        found.insertText(replacement);
        // The search goes on after the inserted text.
        found = document->find(placeholder, found.position(), QTextDocument::FindWholeWords);
    }
    edit.endEditBlock();
}

void TfrReport::InsertPicture(const QImage &picture)
{
    QTextCursor cursor = Editor->textCursor();
    // The picture becomes an RTF fragment inserted at the caret. The cursor is handed back to the
    // editor afterwards, so any move it made becomes the caret.
    InsertRtf(DibPictureRtf(picture), cursor);
    Editor->setTextCursor(cursor);
}

bool TfrReport::SaveToFile(const QString &fileName)
{
    QString error;
    // On failure the error is shown and the modified flag stays set, so QueryDiscard asks again.
    if (!WriteFileReplacing(fileName, WriteRtf(*Editor->document()), &error)) {
        ShowError(this, error);
        return false;
    }
    // setModified does not emit textChanged, hence the explicit clearing of the panel's mark.
    Editor->document()->setModified(false);
    StatusPanel[1]->clear();
    return true;
}

bool TfrReport::Save()
{
    // Created once as a child and reused, so it keeps its state between saves.
    if (!sdFile) {
        sdFile = new QFileDialog(this);
        sdFile->setAcceptMode(QFileDialog::AcceptSave);
        sdFile->setNameFilters({QStringLiteral("RTF-файлы (*.rtf)"), QStringLiteral("Все файлы (*)")});
        sdFile->setDefaultSuffix(QStringLiteral("rtf"));
        // Replacing an existing file is asked first, so a report is never overwritten unasked.
        sdFile->setOption(QFileDialog::DontConfirmOverwrite, false);
    }
    // Cancel or an empty selection returns false, which QueryDiscard treats as not saved.
    if (sdFile->exec() != QDialog::Accepted || sdFile->selectedFiles().isEmpty())
        return false;
    return SaveToFile(sdFile->selectedFiles().first());
}

void TfrReport::acCopyExecute()
{
    Editor->copy();
}

void TfrReport::UpdateActions()
{
    // Cut and Copy need a selection. Paste follows canPaste, which goes through TReportEdit's
    // canInsertFromMimeData and so includes images.
    const bool selected = Editor->textCursor().hasSelection();
    acCut->setEnabled(selected);
    acCopy->setEnabled(acCut->isEnabled());
    acUndo->setEnabled(Editor->document()->isUndoAvailable());
    acRedo->setEnabled(Editor->document()->isRedoAvailable());
    acPaste->setEnabled(Editor->canPaste());
}

void TfrReport::textChanged()
{
    // Panel 1 shows its mark while the document is modified.
    StatusPanel[1]->setText(Editor->document()->isModified() ? QStringLiteral("Изменен") : QString());
    UpdateActions();
}

void TfrReport::showCharMap()
{
    // Opens the character map modally. Each chosen character goes in as plain text at the caret,
    // taking the current format.
    TfmCharMap map(this);
    connect(&map, &TfmCharMap::characterChosen, this,
            [this](const QString &text) { Editor->insertPlainText(text); });
    map.exec();
}
