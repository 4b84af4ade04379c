#include "SameFile.h"

#include <sys/stat.h>

bool SameFileBehind(int One, int Other)
{
    struct stat A {}, B {};
    if (::fstat(One, &A) < 0 || ::fstat(Other, &B) < 0)
        return false;
    return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
}
