// The rows only Windows can arrange: the archive named in other case or through another drive.
#include "FailureTable.h"

#include <windows.h>

namespace {

// The same file through the drive that shows the whole Unix tree, as Wine names it.
std::string ThroughDriveZ(const std::string& Path)
{
    using TUnixName = char*(__cdecl*)(const wchar_t*);
    const auto UnixName = reinterpret_cast<TUnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!UnixName)
        return {};
    std::wstring Wide(Path.begin(), Path.end());
    char* Unix = UnixName(Wide.c_str());
    if (!Unix)
        return {};
    std::string Result = std::string("Z:") + Unix;
    HeapFree(GetProcessHeap(), 0, Unix);
    // The prefix reaches C: through a link named "c:", which is no name a dialog takes.
    if (const auto Link = Result.find("/dosdevices/c:/"); Link != std::string::npos)
        Result.replace(Link, 15, "/drive_c/");
    for (char& C : Result)
        if (C == '/')
            C = '\\';
    return Result;
}

} // namespace

std::vector<TFailureRow> WindowsFailureRows()
{
    const std::string Whole = Sample();
    std::vector<TFailureRow> Rows;
    // Each a device by its name alone, whatever the folder and the extension; none is opened, so
    // none can wait on a port or send it the entry's bytes.
    for (const char* Device : {"nul.txt", "COM1", "com2.txt", "aux", "Con.bin", "prn.pak", "LPT1.dat", "nul .txt"})
        Rows.push_back({.Name = std::string("the device name ") + Device + " as the destination",
                        .Archive = Whole,
                        .Destination = InDir(Device),
                        .Seen = {NotAFileSeen},
                        .Rows = 3});
    Rows.push_back({.Name = "a device name as the archive",
                    .Archive = std::nullopt,
                    .ArchiveName = "nul.pak",
                    .Row = -1,
                    .Seen = {NotAFileSeen}});
    std::vector<TFailureRow> Named = {
        {.Name = "the destination is the archive in other case",
         .Archive = Whole,
         .Destination = InDir("A.PAK"),
         .Seen = {"Cannot extract a file over its own archive: choose another destination."},
         .Rows = 3},
        {.Name = "the destination is the archive through another drive",
         .Archive = Whole,
         .Destination = [](const TScratchDir& Dir) { return ThroughDriveZ(Dir / "a.pak"); },
         .Seen = {"Cannot extract a file over its own archive: choose another destination."},
         .Rows = 3},
    };
    Rows.insert(Rows.end(), Named.begin(), Named.end());
    return Rows;
}
