#pragma once
// A file for a case to write into from its first byte: opened as the extraction opens its
// destination, then cut to nothing.
#include "StrictFile.h"

#include <string>

inline TStrictFile EmptiedFile(const std::string& Path)
{
    TStrictFile File = TStrictFile::OpenForReplacing(Path);
    File.Truncate();
    return File;
}
