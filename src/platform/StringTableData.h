#pragma once
// The built-in texts of the string table, one row per id.
#include <cstddef>

struct StringTableRow {
    int id;
    const char *text; // UTF-8
};

extern const StringTableRow kStringTableRows[];
extern const std::size_t kStringTableRowCount;
