#pragma once
// An ordered list of "name=value" lines, as the scenario sections hold them: lines stay in
// the order they were added (file order), never sorted, a name may occur more than once.
// A line's name is its text before the first "=", its value all text after it. Looking a
// name up takes the first line whose name matches without regard to letter case (Cyrillic
// included); a missing name gives an empty value.
#include <QString>
#include <QStringList>

class tNameValueList
{
public:
    tNameValueList() = default;
    tNameValueList(std::initializer_list<QString> lines) : m_lines(lines) {}
    explicit tNameValueList(const QStringList &lines) : m_lines(lines) {}

    void Add(const QString &line) { m_lines.append(line); }
    void Add(const QString &name, const QString &value) { m_lines.append(name + u'=' + value); }
    void Clear() { m_lines.clear(); }

    int Count() const { return int(m_lines.size()); }
    bool IsEmpty() const { return m_lines.isEmpty(); }
    const QString &Line(int index) const { return m_lines.at(index); }
    const QStringList &Lines() const { return m_lines; }

    QString Name(int index) const;              // of the line at that index
    QString ValueAt(int index) const;           // that line's own value
    int IndexOfName(const QString &name) const; // first line with that name, or -1
    bool HasName(const QString &name) const { return IndexOfName(name) >= 0; }
    QString Value(const QString &name) const; // of the first line with that name

    // Integer value of the first line with that name; defaultValue when the name is
    // missing or its value is no decimal integer.
    int IntValue(const QString &name, int defaultValue) const;
    // Flag options of a work compare upper-cased with "TRUE".
    bool IsTrue(const QString &name) const;

    bool operator==(const tNameValueList &other) const = default;

    static QString NameOf(const QString &line);
    static QString ValueOf(const QString &line);

private:
    QStringList m_lines;
};

// Decimal integer with an optional sign; blanks around it are allowed.
bool ParseDecimalInt(const QString &text, int *value);
