#pragma once
// Fields of a record table: their definitions, and how a value is made fit for a field's
// type, read from text and shown. An empty value is null (an invalid QVariant), never 0.
#include "core/Exceptions.h"

#include <QString>
#include <QVariant>

// A failed table operation (no such field, wrong state, empty table ...).
class EDatabaseError : public Exception
{
public:
    using Exception::Exception;
};

enum class FieldType {
    Unknown,  // a definition without a type: opening the table fails
    String,   // text of at most Size characters (QString)
    Integer,  // 32-bit signed integer (int)
    Float,    // 64-bit floating point (double)
    AutoInc,  // integer the table numbers itself when a new record is posted
    DateTime, // QDateTime
    Blob,     // binary data, a picture for example (QByteArray)
};

struct FieldDef {
    FieldDef() = default;
    FieldDef(const QString &name, FieldType type, int size = 20) : Name(name), Type(type), Size(size) {}

    QString Name;
    FieldType Type = FieldType::Unknown;
    int Size = 20;             // characters of a string field
    QString DisplayLabel;      // column title; the name when empty
    QString DisplayFormat;     // number pattern of a numeric field's display text
    QString DefaultExpression; // kept for the owner, who applies it to new records
    bool Calculated = false;   // set by OnCalcFields only, never typed in
    bool ReadOnly = false;     // views do not edit it; the owner's code still may
    bool Visible = true;       // views show a column for it
};

bool IsNumericField(const FieldDef &def);
// The value in the field's type; null for null or empty text. Text is read as SetText
// reads it. EConvertError for a value that does not fit.
QVariant FieldValue(const FieldDef &def, const QVariant &value);
// Text typed or read in: numbers with the program's decimal separator (blanks around
// allowed), dates in the system's short form or ISO form; a string is cut to the size.
QVariant FieldValueFromText(const FieldDef &def, const QString &text);
// Plain text: empty for null, numbers in the general form with the program's separator.
QString FieldText(const FieldDef &def, const QVariant &value);
// As shown: a numeric value in its display format when it has one.
QString FieldDisplayText(const FieldDef &def, const QVariant &value);
// The value as a number: null gives 0, a string is read, a date and time counts days.
double FieldFloat(const FieldDef &def, const QVariant &value);
