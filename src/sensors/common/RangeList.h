#pragma once
// The measuring ranges a sensor reports one by one: the window asks "MINMAX=i" for
// i = 0, 1, 2, ... and lists each "min,max" reply as "min..max". The listing ends at the
// first refusal, at the first reply that is no such pair (an empty reply of a failed
// transfer included), or after MaxRanges ranges, so a sensor that never refuses cannot keep
// the window asking.
#include <QString>
#include <QStringList>
#include <optional>

class RangeList
{
public:
    static constexpr int MaxRanges = 16;

    // `query` is followed by the range index: "MINMAX=" or, for sensors that take a blank,
    // "MINMAX ".
    explicit RangeList(const QString &query = QStringLiteral("MINMAX=")) : m_query(query) {}

    void Reset();
    // The next query while the listing goes on; nullopt once it ended.
    std::optional<QString> NextQuery() const;
    // The reply to the last query: a pair is listed, anything else ends the listing.
    void TakeReply(const QString &reply);
    void TakeRefusal();

    bool Ended() const { return m_ended || m_items.size() >= MaxRanges; }
    const QStringList &Items() const { return m_items; }

    // "min,max" (blanks around each number, "." or "," inside a number allowed when the
    // pair separator is the first ","): the list text "min..max"; nullopt for anything else.
    static std::optional<QString> ItemOf(const QString &reply);
    // The one-byte reply to "RANGE=?" read as a signed byte; nullopt for another length.
    static std::optional<int> ActiveIndexOf(const QString &reply);

private:
    QString m_query;
    QStringList m_items;
    bool m_ended = false;
};
