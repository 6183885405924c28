/*
 * Parses a ";"-separated list of named numbers into entries ended by a zero-length record, and
 * looks names up in it.
 */
#include "processing/VariableList.h"

#include "processing/FormulaText.h"

#include <algorithm>

namespace
{

bool IsListNameChar(char c)
{
    return IsDigit(c) || IsUpperLetter(c) || IsLowerLetter(c) || c == '_';
}

// Reads one entry at the cursor and moves past it and its ";".
tVariable ReadEntry(tTextCursor &cursor)
{
    tVariable entry;
    SkipBlanks(cursor);
    while (IsListNameChar(cursor.Peek())) {
        entry.name += ToUpperAscii(cursor.Peek());
        cursor.Advance();
    }
    entry.length = std::int32_t(entry.name.size());
    SkipBlanks(cursor);
    // Anything between the name and "=" or ";" is skipped and ignored.
    while (!cursor.AtEnd() && cursor.Peek() != '=' && cursor.Peek() != ';')
        cursor.Advance();
    if (cursor.Peek() == '=')
        cursor.Advance();
    // `set` is whatever ReadSignedNumber reports.
    if (cursor.Peek() != ';')
        entry.set = ReadSignedNumber(cursor, entry.value);
    SkipBlanks(cursor);
    if (cursor.Peek() == ';')
        cursor.Advance();
    return entry;
}

} // namespace

tVariableList ParseVariables(std::string_view text)
{
    tTextCursor cursor = tTextCursor::Over(text);
    // Room for one entry per ";" plus one, and the ending record.
    const std::size_t maxEntries =
        cursor.AtEnd() ? 0 : 1 + std::size_t(std::count(cursor.pos, cursor.end, ';'));
    tVariableList variables;
    variables.reserve(maxEntries + 1);
    while (!cursor.AtEnd() && variables.size() < maxEntries)
        variables.push_back(ReadEntry(cursor));
    variables.push_back(tVariable{});
    return variables;
}

const tVariable *FindVariable(const tVariableList &variables, std::string_view name)
{
    for (const tVariable &variable : variables) {
        // The first zero-length entry ends the search.
        if (variable.length == 0)
            break;
        if (variable.set && variable.name == name)
            return &variable;
    }
    return nullptr;
}
