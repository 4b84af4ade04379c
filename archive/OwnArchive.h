#pragma once
#include "PakFormat.h"
#include "StrictFile.h"

#include <cstdint>
#include <span>

// True when Dest, open for replacing, is to be taken for the archive Pak, whose Header has been
// read: the system names both as one file, or Dest holds the archive's bytes. A link, a second
// mount, a union of folders or another drive letter may hide that two paths reach one file, but
// never that one file holds the same bytes; so an identical copy is refused too. The sizes decide
// at once for nearly every destination; otherwise a bounded number of pieces is compared, read
// through Room, whatever the archive's size. Both files' positions are left anywhere.
bool IsTheArchive(TStrictFile& Dest, TStrictFile& Pak, const TPakHeader& Header, std::span<std::uint8_t> Room);
