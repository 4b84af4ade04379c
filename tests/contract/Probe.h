#pragma once
// What a backend that draws lets the contract suite see of its controls, and how the suite plays
// the user on it. Each such backend implements this in a file of its own (qt/Probe.cpp,
// win32/Probe.cpp); the suite itself sees nothing else of a toolkit.
#include "Form.h"
#include "GroupBox.h"
#include "ListBox.h"
#include "ProgressBar.h"

#include <string>
#include <vector>

namespace Probe {

// Lets the message loop deliver what is waiting, as it does once a command has ended.
void RunTheLoop();
// Runs the loop until the window system has made the shown form the active window (at once where
// the program itself is told; a compositor answers in its own time), or for at most some seconds.
void Settle(const TForm& Form);
// The window system lets the program make its own window the active one (Wayland does not: the
// compositor alone decides).
bool ProgramActivates();

// The rows as the list shows them to the user now, one UTF-16 text per row.
std::vector<std::u16string> ShownRows(const TListBox& List);
// How many rows the list's view has taken in and drawn its scroll bar for.
int RowsInView(const TListBox& List);

// A row's top and height in the list's own area, in pixels.
struct TRowPlace {
    int Top = 0;
    int Height = 0;
};
TRowPlace RowPlace(const TListBox& List, int Row);
// A click of the left button at X, Y of the list's own area, then a double-click there, as the
// mouse sends them.
void ClickTwice(TListBox& List, int X, int Y);

enum class TKey { Home, End, Up, Down, PageUp, PageDown };
// The key pressed and released in the list, which has the focus.
void Press(TListBox& List, TKey Key);
// The row the list draws as the current one, or -1.
int CurrentRow(const TListBox& List);
// Why this backend's list is known to take keys otherwise than the system's documented list
// box, or empty.
std::string ListKeysDifference();

// The filled part of the bar as a number of pixels out of Width.
long long FilledPixels(const TProgressBar& Bar, int Width);
// How many pixels wide the bar's filled part can be: its width less the edge it draws.
int BarWidth(const TProgressBar& Bar);
// The bar shows a text, such as a percentage.
bool ShowsText(const TProgressBar& Bar);

// The frame's caption as the toolkit holds it, in the access-key notation Windows and Qt share.
std::string FrameText(const TGroupBox& Frame);

// The font a control is drawn with: the family asked for and the height in pixels at 96 DPI.
struct TFontSeen {
    std::string Name;
    int Height = 0;
    bool operator==(const TFontSeen&) const = default;
};
TFontSeen FontOf(const TControl& Control);

// The form is the active window, the one the keys go to.
bool IsActive(const TForm& Form);

// One item of a form's menu as the user sees it: its text (the access key marked by "&" and the
// key shown at the right after a tab) and the items of the menu it pulls down.
struct TShownItem {
    std::string Text;
    std::vector<TShownItem> Items;
    bool operator==(const TShownItem&) const = default;
};
// The menu bar, each menu in it and each item of theirs.
std::vector<TShownItem> ShownMenu(const TForm& Form);
// Chooses an item as a click on it does: Path is its place on the menu bar, then in each menu
// below, counted from 0.
void Choose(TForm& Form, const std::vector<int>& Path);

} // namespace Probe
