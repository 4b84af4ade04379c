#include "Exceptions.h"

#include "RefuseRow.h"

namespace {

// The text that goes with an I/O error code: "File not found", ..., "Disk full", "I/O error %d".
std::string InOutErrorMessage(int Code)
{
    switch (Code) {
    case 2:
        return "File not found";
    case 3:
        return "Invalid filename";
    case 4:
        return "Too many open files";
    case 5:
        return "File access denied";
    case 100:
        return "Read beyond end of file";
    case 101:
        return "Disk full";
    default:
        return "I/O error " + std::to_string(Code);
    }
}

} // namespace

EInOutError::EInOutError(int Code) : Exception(InOutErrorMessage(Code)), Code_(Code) {}

// The common dialog's own numbering (CommDlgExtendedError), which only the Windows dialog gives.
std::string DialogErrorMessage(int Code)
{
    if (Code == 0x3003)
        return "The name is too long for the file dialog: choose a shorter one";
    return "The file dialog failed with error " + std::to_string(Code);
}

EDialogError::EDialogError(int Code) : Exception(DialogErrorMessage(Code)), Code_(Code) {}

ENotAFile::ENotAFile() : Exception("This name is a device or a pipe, not a file: choose a file on a disk") {}

namespace {
// Built before anything can run short: throwing a copy of it allocates no text, and the
// run-time library keeps an emergency pool for the exception object itself.
const EOutOfResources RowRefused("Unable to insert a line");
} // namespace

void RefuseRow()
{
    throw RowRefused;
}
