#pragma once
// The list of named numbers a formula reads: entries of a name, "=", a number and ";"
// (for example "SOURCE_R=100;TEMP_V0=2.5;"), numbers with "." as the decimal point.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One entry of a parsed list. The name is kept whole, however long, so a lookup never
// matches a different name that merely shares its beginning.
struct tVariable {
    std::string name;        // upper-cased
    std::int32_t length = 0; // characters in name; 0 ends the list
    double value = 0.0;      // 0.0 when the entry has no number
    bool set = false;        // a number was read for the entry
};

// Entries in text order, ended by a record of length 0. An empty entry (";;", or ";"
// at the start) is such a record too and hides every entry behind it.
using tVariableList = std::vector<tVariable>;

// Parses a list text. Text after a number up to the next ";" starts an entry of its own,
// an entry without "=" or without a number has no value, and a name ends at its first
// character other than an ASCII letter, digit or "_".
tVariableList ParseVariables(std::string_view text);

// The first entry before the ending record whose name equals `name` (upper case) and
// that has a value, or nullptr.
const tVariable *FindVariable(const tVariableList &variables, std::string_view name);
