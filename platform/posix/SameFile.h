#pragma once

// True when the descriptors One and Other reach the same file.
bool SameFileBehind(int One, int Other);
