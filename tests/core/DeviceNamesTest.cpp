// The names Windows takes for devices, judged by the shared rule the Windows strict files ask.
#include "DeviceNames.h"

#include <gtest/gtest.h>

namespace {

// Runs a table of paths through NamesWindowsDevice and compares each answer with the expected
// flag. Each row stands alone, so a new rule needs only a new row.
struct TNameCase {
    const char* Path;
    bool Device;
};

const TNameCase NameCases[] = {
    {"NUL", true},
    {"C:\\games\\quake\\nul.txt", true},
    {"C:\\games\\quake\\com1.txt", true},
    {"C:\\games\\quake\\Com9", true},
    {"C:\\games\\quake\\lpt1.tar.gz", true},
    {"C:\\games\\quake\\aux", true},
    {"C:\\games\\quake\\con.", true},
    {"C:\\games\\quake\\prn...  ", true},
    {"C:\\games\\quake\\nul .txt", true},
    {"C:\\games\\quake\\CONOUT$", true},
    {"C:\\games\\quake\\com\xC2\xB9.txt", true},
    {"C:nul", true},
    {"D:/mods/LPT3.bin", true},
    {"\\\\.\\COM1", true},
    {"\\\\.\\pipe\\vostrel", true},
    {"\\\\?\\GLOBALROOT\\Device\\Null", true},
    {"nul:stream", true},
    {"C:\\games\\quake\\pak0.pak", false},
    {"C:\\games\\quake\\null.txt", false},
    {"C:\\games\\quake\\com10.txt", false},
    {"C:\\games\\quake\\com.txt", false},
    {"C:\\games\\quake\\console.log", false},
    {"C:\\games\\quake\\my nul.txt", false},
    {"C:\\games\\nul\\pak0.pak", false},
    {"C:\\games\\quake\\.nul", false},
    {"\\\\.\\C:\\games\\pak0.pak", false},
    {"\\\\?\\C:\\games\\nul.txt", false},
    {"\\\\?\\UNC\\server\\share\\pak0.pak", false},
    {"\\\\server\\share\\pak0.pak", false},
    {"", false},
};

TEST(DeviceNames, ADeviceIsKnownByItsLastNameWhateverItsFolderCaseOrExtension)
{
    // The path is added to the message because the two flags alone would not tell which row
    // failed.
    for (const auto& Case : NameCases)
        EXPECT_EQ(NamesWindowsDevice(Case.Path), Case.Device) << Case.Path;
}

} // namespace
