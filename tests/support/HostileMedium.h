#pragma once
// What the medium cases of both systems serve through the tests' FUSE server and what they expect
// of it: one archive each, so that the byte ranges the server is told to fail or slow (by the
// Linux cases and by served-media.sh on Windows) fit the same entries.
#include "Exceptions.h"
#include "PakBuilder.h"

#include <cstddef>
#include <set>
#include <string>

// Bytes with no short period, so a piece copied to the wrong place shows.
inline std::string MediumPattern(std::size_t Size)
{
    std::string Bytes(Size, '\0');
    for (std::size_t i = 0; i < Size; ++i)
        Bytes[i] = static_cast<char>((i * 13 + i / 509) & 0xff);
    return Bytes;
}

// The entry a failing medium fails, its data from byte 12, and one more after it.
inline const std::string& FailingEntry()
{
    static const std::string Entry = MediumPattern(196'708);
    return Entry;
}

inline TTestPak FailingMediumPak()
{
    TTestPak Pak;
    Pak.Entries = {{"sound/ambience/wind2.wav", FailingEntry()}, {"end", "x"}};
    return Pak;
}

// 65 pieces of 64 KiB, from byte 12 of the archive, that a slow medium serves slowly.
inline std::string SlowCopyData()
{
    constexpr int Pieces = 65;
    std::string Data(Pieces * 65536, '\0');
    for (std::size_t i = 0; i < Data.size(); ++i)
        Data[i] = static_cast<char>(i * 7 + i / 65536);
    return Data;
}

// 64 entries, so the bar's Max is 64 and each of the copy's 64 passes is one step of it.
inline TTestPak SlowCopyPak(const std::string& Data)
{
    TTestPak Pak;
    Pak.Entries.push_back({"maps/slow.bsp", Data});
    for (int i = 1; i < 64; ++i) {
        // Built in two steps: GCC 12 at -O3 warns wrongly about "e" + std::to_string(i).
        std::string Name = "e";
        Name += std::to_string(i);
        Pak.Entries.push_back({Name, ""});
    }
    return Pak;
}

// The program's own texts for the errors it names, as the error box shows them: a failing
// medium's message must be none of them.
inline std::set<std::string> TextsForOtherErrors()
{
    std::set<std::string> Texts = {"Reading Error!",
                                   "Error in PAK File!",
                                   "Cannot extract a file over its own archive: choose another destination.",
                                   "The archive has changed since it was listed: open it again.",
                                   "The destination was removed while it was written: nothing was saved.",
                                   "This name is a device or a pipe, not a file: choose a file on a disk."};
    for (const int Code : {2, 3, 4, 5, 32, 100, 101, 103, 112, 131})
        Texts.insert(std::string(EInOutError(Code).what()) + ".");
    return Texts;
}
