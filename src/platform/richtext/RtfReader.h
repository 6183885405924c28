#pragma once
// Reads rich text (RTF) into a text document: paragraphs with their alignment, fonts and
// sizes, bold, italic, underline, strike-out, colours, special characters in the
// document's code page (1251 unless it names 1252) or as Unicode, and pictures held as
// packed bitmaps, PNG or JPEG. Groups the reader does not show (style sheets, document
// information, fields' instructions, ignorable "\*" groups) and unknown words are skipped.
#include <QByteArray>

class QTextCursor;
class QTextDocument;

// Replaces the document's content. False, with the document left as it was, when the
// bytes are not rich text (they must begin with "{\rtf").
bool ReadRtf(const QByteArray &rtf, QTextDocument &document);

// Inserts the rich text at the cursor, replacing its selection. False, with nothing
// changed, when the bytes are not rich text.
bool InsertRtf(const QByteArray &rtf, QTextCursor &cursor);
