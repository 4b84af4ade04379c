#pragma once
// What the core gives every backend (and only the backends): the rules a toolkit must not
// decide for itself. The functions each backend defines are the undefined members of the
// platform's headers; see the list in platform/CMakeLists.txt.
#include "Component.h"

#include <string>
#include <vector>

class TMainMenu;
class TMenuItem;

// Runs a handler of the program from a toolkit event, through the application's error box.
void RunHandler(const TNotifyEvent& Handler, TObject* Sender);

// One item of a menu level as it is shown: the caption with its access key, the key name shown
// at the right ("F1", empty for none) and the resource name of its glyph (empty for none).
struct TShownMenuItem {
    TMenuItem* Item;
    std::string Caption;
    std::string ShortCut;
    std::string Glyph;
};

// The items of one level of Menu: the menu bar for Menu.Items(), a pulled-down menu for one of
// its items.
std::vector<TShownMenuItem> ShownItems(const TMainMenu& Menu, const TMenuItem& Level);
