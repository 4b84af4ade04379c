#pragma once
// Rows "row0", "row1", ...: each tells which it is, whatever the list shows of it.
#include <string>
#include <vector>

inline std::vector<std::string> Numbered(int Count)
{
    std::vector<std::string> Rows;
    for (int i = 0; i < Count; ++i)
        Rows.push_back("row" + std::to_string(i));
    return Rows;
}
