#pragma once
// The main window, driven as a user drives it: the user (a thread of the test) types the names
// into the real dialogs and closes the real boxes; each command runs as the menu runs it.
#include "Application.h"
#include "ListBoxRows.h"
#include "Native.h"
#include "RunHandler.h"
#include "Scratch.h"
#include "Unit1.h"
#include "User.h"
#include "WindowText.h"

#include <string>
#include <vector>

// The rows as another program reads them from the list.
inline std::vector<std::string> ShownRows(const TListBox& List)
{
    std::vector<std::string> Rows;
    for (const std::wstring& Row : ListBoxRows(TNativeAccess::Window(List)))
        Rows.push_back(Utf8(Row));
    return Rows;
}

struct TDrivenWindow {
    TForm1 Window{nullptr};
    TUser User;
    TScratchDir Dir;

    void Open(const std::string& Path)
    {
        User.WillType(Path);
        RunHandler([&](TObject* Sender) { Window.OpenPakFile1Click(Sender); }, &Window);
    }
    void Extract(int Row, const std::string& Destination)
    {
        Window.List1->SetItemIndex(Row);
        User.WillType(Destination);
        RunHandler([&](TObject* Sender) { Window.List1DblClick(Sender); }, Window.List1);
    }
};
