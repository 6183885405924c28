// Parsing of variable lists: the entries it yields, in order, up to the ending record.
#include "processing/VariableList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

struct tEntry {
    std::string name;
    bool set;
    double value;
};

struct tListCase {
    std::string text;
    std::vector<tEntry> entries; // before the ending record
};

TEST(ParseVariables, Entries)
{
    const std::string longName(40, 'N');
    const std::vector<tListCase> cases = {
        {"", {}},
        {"Source_R=100;Temp_V0=2.5;X=-1e-3;",
         {{"SOURCE_R", true, 100}, {"TEMP_V0", true, 2.5}, {"X", true, -0.001}}},
        {"A=1", {{"A", true, 1}}},
        {" a = 1 ;b=2;", {{"A", true, 1}, {"B", true, 2}}},
        // A decimal comma ends the number and the rest starts an empty entry, which ends the
        // list; B is beyond the room of one entry per ";" plus one.
        {"A=1,5;B=2", {{"A", true, 1}, {"", false, 0}}},
        {"A=1,5;B=2;", {{"A", true, 1}, {"", false, 0}, {"B", true, 2}}},
        {";A=1;", {{"", false, 0}, {"A", true, 1}}},
        {"A;B=2;", {{"A", false, 0}, {"B", true, 2}}},
        {"A 5;B=2;", {{"A", false, 0}, {"B", true, 2}}},
        {"A=;B=2;", {{"A", false, 0}, {"B", true, 2}}},
        {"NAME-1=3;", {{"NAME", true, 3}}},
        {"A=+2.5E1;B=\r\n 7;C=.5;D=5.;", {{"A", true, 25}, {"B", true, 7}, {"C", true, 0.5}, {"D", true, 5}}},
        {"A=- 1;B=2;", {{"A", false, 0}, {"", false, 0}, {"B", true, 2}}},
        {"A=inf;", {{"A", false, 0}, {"INF", false, 0}}},
        {longName + "=7;", {{longName, true, 7}}},
        {std::string("A=1;\0B=2;", 9), {{"A", true, 1}}}, // the text ends at a zero byte
    };
    for (const tListCase &c : cases) {
        SCOPED_TRACE("list \"" + c.text + "\"");
        const tVariableList list = ParseVariables(c.text);
        ASSERT_EQ(list.size(), c.entries.size() + 1);
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(list[i].name, c.entries[i].name);
            EXPECT_EQ(list[i].length, std::int32_t(c.entries[i].name.size()));
            EXPECT_EQ(list[i].set, c.entries[i].set);
            EXPECT_DOUBLE_EQ(list[i].value, c.entries[i].value);
        }
        EXPECT_EQ(list.back().length, 0);
        EXPECT_FALSE(list.back().set);
    }
}

TEST(FindVariable, StopsAtTheFirstEmptyEntryAndSkipsEntriesWithoutValue)
{
    const std::string longName(40, 'N');
    struct tCase {
        std::string text;
        std::string name;
        bool found;
        double value;
    } cases[] = {
        {"A=1;A=2;", "A", true, 1},
        {"A=;A=2;", "A", true, 2},
        {"A=1,5;B=2;", "B", false, 0},
        {"X=1;XY=2;", "XY", true, 2},
        {longName + "=7;", longName, true, 7},
        {longName + "=7;", longName.substr(0, 31), false, 0}, // long names are kept whole
        {"", "", false, 0},
    };
    for (const tCase &c : cases) {
        SCOPED_TRACE("list \"" + c.text + "\", name " + c.name);
        const tVariableList list = ParseVariables(c.text);
        const tVariable *variable = FindVariable(list, c.name);
        ASSERT_EQ(variable != nullptr, c.found);
        if (variable) {
            EXPECT_EQ(variable->value, c.value);
        }
    }
}

} // namespace
