#pragma once
// What the stand-in for the user noted of each box and file dialog, whatever draws them.
#include <string>
#include <vector>

struct TBoxSeen {
    std::string Title;
    // As the user reads it: its lines parted by "\n".
    std::string Text;
    bool ErrorIcon = false;
    bool NoIcon = false;
    // The box blocked every other window of the program while it was open.
    bool Modal = false;
};

struct TFileDialogSeen {
    std::string Title;
    std::string Folder;
    std::string Name;                 // the name box as the dialog opened
    std::vector<std::string> Filters; // the filter entries as shown
    std::string SelectedFilter;       // the entry the dialog opened on
    bool Modal = false;
};

// A box's text as the user reads it: the lines the program parts by "\r\n" parted by "\n".
inline std::string AsRead(std::string Text)
{
    for (std::size_t At = Text.find("\r\n"); At != std::string::npos; At = Text.find("\r\n", At))
        Text.erase(At, 1);
    return Text;
}
