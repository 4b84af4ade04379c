#pragma once
// Every way a broken archive, a refused file or a full disk can fail one listing and one
// extraction, with what the user sees and what is left on disk. The rows both systems share are
// in FailureTable.cpp; the rows only POSIX or only Windows can arrange are in their own tables
// beside it. Each system runs its rows its own way: the Linux suite on the headless backend,
// the Windows suite through the real window and its dialogs.
#include "PakBuilder.h"
#include "Scratch.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

constexpr std::int32_t K64 = 65536;

// How the POSIX runner starts the commands; Windows runs every row as the user who started it.
enum class TRunAs {
    Owner,
    Unprivileged,  // without root's rights, so that permissions hold
    FileSizeLimit, // with files limited to K64 + 1000 bytes
};

struct TFailureRow {
    std::string Name;
    std::optional<std::string> Archive; // none: no file at all
    std::string ArchiveName = "a.pak";  // "/" between folders
    bool ReadOnlyArchive = false;
    // Makes what the row needs beside the archive (a FIFO, a read-only file) before the commands.
    std::function<void(const TScratchDir&)> Arrange = {};
    TRunAs RunAs = TRunAs::Owner;
    int Row = 0; // the row extracted; -1: listing only
    std::function<void(const TScratchDir&)> BetweenCommands = {};
    std::function<std::string(const TScratchDir&)> Destination = {}; // default: out.bin in the folder
    // What the user sees and what is left.
    std::vector<std::string> Seen = {};
    int Rows = 0;
    int Bar = 0;
    std::optional<std::string> Left = {}; // what the destination holds; none: not there
};

inline void PrintTo(const TFailureRow& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

// The box for a name that is a device or a pipe.
inline const std::string NotAFileSeen = "This name is a device or a pipe, not a file: choose a file on a disk.";

std::vector<TFailureRow> SharedFailureRows();
std::vector<TFailureRow> PosixFailureRows();
std::vector<TFailureRow> WindowsFailureRows();

std::string DestinationOf(const TFailureRow& Row, const TScratchDir& Dir);

// The three-entry archive the rows start from, changed by Change.
std::string SampleWith(const std::function<void(TTestPak&)>& Change);
std::string Sample();
std::string Header(std::int32_t Offset, std::int32_t Length);
std::function<std::string(const TScratchDir&)> InDir(const std::string& Name);
