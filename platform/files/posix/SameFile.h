#pragma once

// True when the open descriptors Replaced and Other reach one file, by any path, link or mount
// through which the system lets the same bytes be reached. Replaced is the file about to be
// replaced: it may carry a mark in its metadata for a moment, never a change to its bytes.
bool SameFileBehind(int Replaced, int Other);
