#pragma once
// Paths longer than the plain form of the file calls takes, made and read with the tests' own
// calls in the "\\?\" form, apart from the program's code they check.
#include <string>

// A path of exactly Length characters under Base (which exists), ending in Ending: folders of
// modest names, each made here, and a last name of what is left. The file itself is not made.
std::string PathOfLength(const std::string& Base, std::size_t Length, const std::string& Ending);
// The absolute Path (written with "\") in the form that takes any length.
std::wstring Extended(const std::string& Path);
void WriteLong(const std::string& Path, const std::string& Bytes);
// The file's bytes, or nothing and false when it cannot be read.
bool ReadLong(const std::string& Path, std::string& Bytes);
bool ExistsLong(const std::string& Path);
void MakeFolderLong(const std::string& Path);

// How the bare system dialog (bare_dialog.exe, beside the test) ended with Typed typed into it:
// it gave the name back, failed with the dialog's code, ended as a Cancel does, died, or neither closed
// nor returned and was ended by the test.
struct TBareDialogRun {
    enum class TEnding { Accepted, Failed, Cancelled, Died, Stuck } Ending = TEnding::Died;
    std::string Name;     // Accepted: the name the dialog gave back
    unsigned long Code{}; // Failed: the dialog's code; Died: the exception's
    std::string Address;  // Died: where the exception was raised
};
TBareDialogRun RunBareDialog(const std::string& Typed);
// The ending in words, for a skip's reason or a failure's message.
std::string Described(const TBareDialogRun& Run, std::size_t Length);
