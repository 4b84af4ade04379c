#pragma once
#include <string_view>

// A row or a stored name: its bytes up to the first zero byte, all of them when there is none.
std::string_view UpToFirstZeroByte(std::string_view Bytes);
