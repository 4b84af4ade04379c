#pragma once
#include "ProgressBar.h"

#include <cstdint>
#include <string>

// Copies the data of the entry at Position (counted from 1) of the archive at PakPath to the
// file DestPath, in pieces of up to 65536 bytes, stepping the bar once per pass. Nothing happens
// for an empty PakPath or a position the directory does not have; no destination is created
// then. A destination that is the archive itself, by any path, is refused before a byte is cut.
// Failures leave as EInOutError; both files are closed on every path and a partly written
// destination stays as it is.
void ExtractEntry(const std::string& PakPath, std::int32_t Position, const std::string& DestPath, TProgressBar& Bar);

// The copy buffer, one for the life of the program.
constexpr std::int32_t CopyBufferSize = 65536;
