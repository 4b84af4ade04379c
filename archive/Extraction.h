#pragma once
#include "ProgressBar.h"

#include <cstdint>
#include <string>

// Copies the data of the entry at Position (counted from 1) of the archive at PakPath to the
// file DestPath, in pieces of up to 65536 bytes, stepping the bar once per pass. ListedName is
// the row the user chose, the entry's name as it was listed; Position 0 means no row was chosen.
// Nothing happens for an empty PakPath; for Position 0 the directory is read and nothing more.
// No destination is created then.
// Refused before anything is created or cut: an entry at Position that no longer carries
// ListedName or is past the directory's end (the archive changed since it was listed), and a
// destination that is the archive itself, by any path, or holds its bytes (see OwnArchive.h).
// A destination that lost its last name while it was written is an error too. Failures leave as
// EInOutError; both files are closed on every path and a partly written destination stays as it
// is.
void ExtractEntry(const std::string& PakPath, std::int32_t Position, const std::string& ListedName,
                  const std::string& DestPath, TProgressBar& Bar);

// The copy buffer, one for the life of the program.
constexpr std::int32_t CopyBufferSize = 65536;
