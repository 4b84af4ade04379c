#pragma once
// The contract between the core and a backend, whole. The core defines every public member of
// the layer (platform/include) with every rule that is not the toolkit's: geometry, focus on
// showing, the main form's close, index clamps, the bar's range and when it paints, what a dialog
// keeps, the refusal messages. A backend gives each class one narrow peer that does only what the
// toolkit must (create, place, show, focus, hold rows, paint the bar, run the loop, show a box),
// and the functions below that make them. Every backend names its files alike: Application.cpp,
// Control.cpp, Form.cpp, GroupBox.cpp, ListBox.cpp, Menu.cpp, MessageBoxes.cpp, OpenDialog.cpp,
// ProgressBar.cpp, and Native.h for its own view (and its tests'). A backend that leaves a
// peer's member out cannot make the peer (an abstract class: the error names this header); one
// that leaves a function out does not link.
#include "Component.h"
#include "Form.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TApplication;
class TGroupBox;
class TListBox;
class TMainMenu;
class TMenuItem;
class TOpenDialog;
class TProgressBar;

// The font a form and its controls are drawn with until the form sets another, in pixels at
// 96 DPI. Where the system lacks it, its font matching picks the nearest sans-serif.
constexpr const char* DefaultFontName = "Tahoma";
constexpr int DefaultFontHeight = 11;

// Where a control sits in its parent's client area, a form on the screen. Every length a peer is
// given (these, a form's client size, the font's and the rows' heights) is in pixels at 96 DPI, as
// the stored layout has it; the backend shows it at the display's scale.
struct TBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

class TControlPeer {
public:
    virtual ~TControlPeer() = default;
    // Puts the control's toolkit object in Parent's (null: in none, hidden). The core keeps the
    // tree (TControl::Parent, TControl::Controls) and the bounds; the backend owes only the sight.
    virtual void SetParent(TControl* Parent) = 0;
    virtual void SetBounds(const TBounds& Bounds) = 0;
    virtual void SetFocus() = 0;
    virtual bool Focused() const = 0;
};

class TFormPeer : public TControlPeer {
public:
    virtual void SetCaption(const std::string& Caption) = 0;
    virtual void SetClientSize(int Width, int Height) = 0;
    // Shows the window; the core then focuses its active control.
    virtual void Show() = 0;
    // Closes the window as its close button does, and must then call FormClosed, as for every
    // other way the window closes.
    virtual void Close() = 0;
    virtual bool Visible() const = 0;
    // Whether the window is the active one, and making it so (the core gives the activation back
    // after a box or a dialog).
    virtual bool Active() const = 0;
    virtual void Activate() = 0;
    virtual void SetBorderStyle(TFormBorderStyle Style) = 0;
    virtual void SetBorderIcons(TBorderIcons Icons) = 0;
    virtual void SetColor(TColor Color) = 0;
    // Draws the form and every control in it with the font Name, Height pixels high: called as
    // the form is made (with DefaultFontName and DefaultFontHeight) and each time either part
    // changes. Name is never empty and Height always above 0.
    virtual void SetFont(const std::string& Name, int Height) = 0;
    // By our own resource name ("vostrel"); the backend finds it among its resources.
    virtual void SetIcon(const std::string& Resource) = 0;
    // The menu bar from ShownItems; an item runs through RunHandler.
    virtual void ShowMenu(const TMainMenu& Menu) = 0;
};

class TGroupBoxPeer : public TControlPeer {
public:
    // Shows the caption on the frame. It comes in the notation Windows and Qt read access keys in,
    // with every "&" of the caption doubled, so drawn by that notation it shows each character as
    // written and marks no key; a toolkit with another notation owes the same sight.
    virtual void SetCaption(const std::string& Caption) = 0;
};

class TListBoxPeer : public TControlPeer {
public:
    virtual void Clear() = 0;
    // Stores the row's bytes (the core has cut them at the first zero byte); false when it
    // cannot, with nothing stored, and the core refuses the row. The row need not be shown
    // before ShowHeldRows.
    virtual bool Add(std::string_view Row) = 0;
    // Shows the rows added since the list last showed its rows; the core decides when.
    virtual void ShowHeldRows() = 0;
    virtual int Count() const = 0;
    // The row's bytes; an index is always within 0..Count() - 1.
    virtual std::string Item(int Index) const = 0;
    // The selected row, or -1; Select gets an index within the rows, or -1 for none.
    virtual int Selected() const = 0;
    virtual void Select(int Index) = 0;
    virtual void SetItemHeight(int Height) = 0;
};

class TProgressBarPeer : public TControlPeer {
public:
    // Draws the bar at Position of Min..Max. The core decides when: only when what is drawn
    // would change.
    virtual void Paint(int Min, int Max, int Position, bool Smooth) = 0;
    // How many pixels wide the bar is drawn (a layout or the screen's scale may make it differ
    // from the width it was given).
    virtual int DrawnWidth() const = 0;
};

// A menu item's toolkit objects, made when a form shows its menu.
class TMenuItemPeer {
public:
    virtual ~TMenuItemPeer() = default;
};

// One entry of a dialog's filter: its text, shown as written, and its patterns, where "*" matches
// every name (the "*.*" of the filter, which in the system's dialog matches a name without a dot
// too).
struct TFilterEntry {
    std::string Text;
    std::vector<std::string> Patterns;
};

// What a dialog opens with, the core's rules applied: the filter parsed from its
// "Text|pattern;pattern|..." form, and the entry it starts on, counted from 1 and always one of
// the entries (1 when there are none).
struct TDialogSettings {
    // The form the dialog belongs to and opens over, or null for none.
    TForm* Owner = nullptr;
    std::string InitialDir;
    std::string FileName;
    std::vector<TFilterEntry> Filters;
    int FilterIndex = 1;
};

struct TDialogAnswer {
    std::string FileName;
    // The entry shown when the user accepted, counted from 1.
    int FilterIndex = 1;
};

class TOpenDialogPeer {
public:
    virtual ~TOpenDialogPeer() = default;
    // Shows the dialog modally over Settings.Owner and returns what the user accepted, or nothing
    // when the user cancelled. A dialog that ends any other way without a name must throw
    // EDialogError rather than return nothing: the core shows it, as a Cancel would show nothing.
    virtual std::optional<TDialogAnswer> Execute(const TDialogSettings& Settings) = 0;
};

class TApplicationPeer {
public:
    virtual ~TApplicationPeer() = default;
    virtual std::string ExecutablePath() const = 0;
    // Runs the message loop until Quit; the core has shown the main form. Every event of the
    // program's own must reach it through RunHandler.
    virtual void Run(TForm& MainForm) = 0;
    virtual void Quit() = 0;
    virtual void EndMouseCapture() = 0;
    // The modal error box: error icon, OK, every window of the program disabled while it shows.
    // It returns once the box is closed; the core gives the activation and the focus back.
    virtual void ShowErrorBox(const std::string& Title, const std::string& Text) = 0;
};

// What each backend defines, one in each of its files (Application.cpp: NewApplicationPeer,
// Form.cpp: NewFormPeer, ...). A backend that misses one does not link.

// Starts the toolkit; without a display it says so in one line and ends the process.
std::unique_ptr<TApplicationPeer> NewApplicationPeer(TApplication& Owner, int& Argc, char** Argv);
std::unique_ptr<TFormPeer> NewFormPeer(TForm& Owner);
std::unique_ptr<TGroupBoxPeer> NewGroupBoxPeer(TGroupBox& Owner);
std::unique_ptr<TListBoxPeer> NewListBoxPeer(TListBox& Owner);
std::unique_ptr<TProgressBarPeer> NewProgressBarPeer(TProgressBar& Owner);
std::unique_ptr<TMenuItemPeer> NewMenuItemPeer(TMenuItem& Owner);
std::unique_ptr<TOpenDialogPeer> NewOpenDialogPeer(TOpenDialog& Owner);
// Runs Call once the message loop runs again; calls asked for meanwhile may run once only. A
// backend with no loop runs it at once.
void CallWhenTheLoopRuns(void (*Call)());
// A box with no owner (MessageBoxA's): the main window stays usable; returns when it closes.
void ShowOwnerlessBox(const std::string& Caption, const std::string& Text);
// The simple message dialog: modal, the text and an OK button.
void ShowMessageDialog(const std::string& Title, const std::string& Text);

// What the core gives the backends.

// The program's name where the system passed none.
constexpr const char* FallbackProgramName = "vostrel";
// Says in one line on standard error that the program needs a display and how to run it
// without one, and ends the process with status 1.
[[noreturn]] void EndForWantOfADisplay(const char* Program);
// Runs a handler of the program from a toolkit event, through the application's error box.
void RunHandler(const TNotifyEvent& Handler, TObject* Sender);
// A form was shown, or its window was given the keyboard focus itself: the core hands the focus
// on to the control that had it when the form last lost the activation, else to the form's
// active control. A backend whose toolkit leaves the focus on the window itself when it is
// activated again calls FormDeactivated as the window loses the activation, and this as it gets
// the focus; one whose toolkit gives the focus back to the control calls neither.
void FormGotFocus(TForm& Form);
void FormDeactivated(TForm& Form);
// A form's window was closed (by its close button, Alt+F4 or Close): the main form's close
// ends the program, whatever other boxes are open.
void FormClosed(TForm& Form);

// One item of a menu level as it is shown: the caption with its access key, the key name shown
// at the right ("F1", empty for none) and our resource name of its glyph (empty for none).
struct TShownMenuItem {
    TMenuItem* Item;
    std::string Caption;
    std::string ShortCut;
    std::string Glyph;
};

// The items of one level of Menu: the menu bar for Menu.Items(), a pulled-down menu for one of
// its items.
std::vector<TShownMenuItem> ShownItems(const TMainMenu& Menu, const TMenuItem& Level);
// The item's text as a menu takes it: the caption, and the key name after a tab, which the menu
// shows at its right edge.
std::string MenuText(const TShownMenuItem& Item);
