#pragma once
// Byte strings written as lists of byte values in the tests: Bytes({0x02, 0x49}).
#include <QByteArray>
#include <initializer_list>

inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}
