// The group box, the list box, the menu item and the open dialog: what they keep and the rules
// they keep to, the same whatever draws them.
#include "Application.h"
#include "Backend.h"
#include "DisplayFrame.h"
#include "Exceptions.h"
#include "FocusKept.h"
#include "GroupBox.h"
#include "ListBox.h"
#include "Menu.h"
#include "OpenDialog.h"
#include "PropertyValues.h"
#include "RefuseRow.h"
#include "TextRules.h"

#include <algorithm>
#include <new>
#include <vector>

TGroupBox::TGroupBox(TComponent* Owner) : TControl(Owner)
{
    SetPeer(NewGroupBoxPeer(*this));
}

TGroupBox::~TGroupBox()
{
    ReleasePeer();
}

void TGroupBox::SetCaption(const std::string& Caption)
{
    Caption_ = Caption;
    // A folder's "&" is part of its path, not an access key.
    static_cast<TGroupBoxPeer&>(Peer()).SetCaption(DrawnAsWritten(Caption));
}

TListBox::TListBox(TComponent* Owner) : TControl(Owner)
{
    SetPeer(NewListBoxPeer(*this));
    ListPeer().SetItemHeight(ItemHeight_);
    HoldsPaints(ShowHeldRows);
}

namespace {

// The lists whose rows wait to be shown: the loop shows them once the handler that added them has
// ended, so a long listing is laid out and drawn once rather than at every row.
std::vector<TListBox*> HeldLists;

} // namespace

TListBox::~TListBox()
{
    HeldLists.erase(std::remove(HeldLists.begin(), HeldLists.end(), this), HeldLists.end());
    ReleasePeer();
}

void TListBox::ShowHeldRows()
{
    // Taken out first: showing may run the loop, which may add rows again.
    std::vector<TListBox*> Lists;
    Lists.swap(HeldLists);
    for (TListBox* List : Lists)
        List->ListPeer().ShowHeldRows();
}

TListBoxPeer& TListBox::ListPeer() const
{
    return static_cast<TListBoxPeer&>(Peer());
}

void TListBox::Clear()
{
    ListPeer().Clear();
}

void TListBox::Add(std::string_view Text)
{
    if (!ListPeer().Add(UpToFirstZeroByte(Text)))
        RefuseRow();
    if (std::find(HeldLists.begin(), HeldLists.end(), this) != HeldLists.end())
        return;
    try {
        HeldLists.push_back(this);
    } catch (const std::bad_alloc&) {
        ListPeer().ShowHeldRows();
        return;
    }
    // A handler that ends shows them; rows added outside one are shown by the loop.
    if (HeldLists.size() == 1 && !HandlerRunning()) {
        try {
            CallWhenTheLoopRuns(ShowHeldRows);
        } catch (const std::bad_alloc&) {
            ShowHeldRows();
        }
    }
}

int TListBox::Count() const
{
    return ListPeer().Count();
}

std::string TListBox::Item(int Index) const
{
    return Index >= 0 && Index < Count() ? ListPeer().Item(Index) : std::string();
}

int TListBox::ItemIndex() const
{
    return ListPeer().Selected();
}

void TListBox::SetItemIndex(int Index)
{
    ListPeer().Select(Index >= 0 && Index < Count() ? Index : -1);
}

void TListBox::SetItemHeight(int Height)
{
    ItemHeight_ = Height;
    ListPeer().SetItemHeight(Height);
}

TMenuItem::TMenuItem(TComponent* Owner) : TComponent(Owner), Peer_(NewMenuItemPeer(*this)) {}

TMenuItem::~TMenuItem() = default;

TOpenDialog::TOpenDialog(TComponent* Owner) : TComponent(Owner), Peer_(NewOpenDialogPeer(*this)) {}

TOpenDialog::~TOpenDialog() = default;

namespace {

std::string_view Trimmed(std::string_view Text)
{
    const auto First = Text.find_first_not_of(' ');
    if (First == std::string_view::npos)
        return {};
    return Text.substr(First, Text.find_last_not_of(' ') - First + 1);
}

// "Text|pattern;pattern|Text|pattern": a text left without its pattern is no entry.
std::vector<TFilterEntry> FilterEntries(std::string_view Filter)
{
    std::vector<std::string_view> Parts;
    for (std::size_t From = 0;;) {
        const auto Bar = Filter.find('|', From);
        Parts.push_back(Filter.substr(From, Bar == std::string_view::npos ? Bar : Bar - From));
        if (Bar == std::string_view::npos)
            break;
        From = Bar + 1;
    }
    std::vector<TFilterEntry> Entries;
    for (std::size_t i = 0; i + 1 < Parts.size(); i += 2) {
        TFilterEntry Entry{std::string(Parts[i]), {}};
        for (std::string_view Rest = Parts[i + 1]; !Rest.empty();) {
            const auto Semicolon = Rest.find(';');
            const std::string_view Pattern = Trimmed(Rest.substr(0, Semicolon));
            if (!Pattern.empty())
                Entry.Patterns.emplace_back(Pattern == "*.*" ? "*" : Pattern);
            Rest = Semicolon == std::string_view::npos ? std::string_view() : Rest.substr(Semicolon + 1);
        }
        Entries.push_back(std::move(Entry));
    }
    return Entries;
}

// The dialog opens over the active form; while none is (a completion list of the dialog's own may
// still count as the active window), over the main form when it is shown.
TForm* DialogOwner()
{
    if (TForm* Active = TFocusKept::ActiveForm())
        return Active;
    if (Application && Application->MainForm() && Application->MainForm()->Visible())
        return Application->MainForm();
    return nullptr;
}

} // namespace

// The name and the filter entry change only when the user accepts.
bool TOpenDialog::Execute()
{
    TDialogSettings Settings{DialogOwner(), InitialDir, FileName, FilterEntries(Filter), FilterIndex};
    const int Entries = static_cast<int>(Settings.Filters.size());
    // As the system's own dialog does, an index outside the entries starts on the first.
    Settings.FilterIndex = FilterIndex >= 1 && FilterIndex <= Entries ? FilterIndex : 1;
    std::optional<TDialogAnswer> Answer;
    try {
        const TFocusKept Kept;
        Answer = Peer_->Execute(Settings);
    } catch (const EDialogError& Error) {
        // Closing without a word would look like the user's Cancel; the command then ends as
        // after one.
        if (!Application)
            throw;
        Application->ShowException(Error);
        return false;
    }
    if (!Answer)
        return false;
    FileName = Answer->FileName;
    FilterIndex = Answer->FilterIndex;
    return true;
}
