#pragma once
// A table row's description as a test name: letters and digits, the rest as "_".
#include <cctype>
#include <string>

inline std::string CaseName(std::string Description)
{
    for (char& C : Description)
        if (!std::isalnum(static_cast<unsigned char>(C)))
            C = '_';
    return Description;
}
