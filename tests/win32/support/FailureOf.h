#pragma once
#include "Exceptions.h"

#include <string>

// The code and the text of the I/O error Body threw, as the error box would show it.
template <class TBody>
std::string FailureOf(TBody Body)
{
    try {
        Body();
    } catch (const EInOutError& Error) {
        return std::to_string(Error.ErrorCode()) + " " + Error.Message();
    }
    return "no failure";
}
