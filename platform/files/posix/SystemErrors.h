#pragma once
#include <string>

// The Windows system error code of the same meaning as the errno Error of a call on Path, the
// codes the program's messages are written for. One with no match gets UnmatchedSystemError.
int CodeForErrno(int Error, const std::string& Path = {});

// A failure the system reports with an errno no other code stands for.
constexpr int UnmatchedSystemError = 31;

[[noreturn]] void FailWithErrno(int Error, const std::string& Path = {});
