// The stored properties of every class a layout may name: each name to its setter, the same
// whatever draws the component.
#include "Backend.h"
#include "Exceptions.h"
#include "Form.h"
#include "GroupBox.h"
#include "ImageList.h"
#include "ListBox.h"
#include "Menu.h"
#include "ProgressBar.h"
#include "PropertyValues.h"

#include <algorithm>

// Each class handles its own names and passes the rest to its base, so a name is looked up from
// the most derived class upwards. The text is converted before the setter runs, so a number that
// cannot be read leaves the property as it was.
void TControl::SetProperty(std::string_view Name, std::string_view Value)
{
    if (Name == "Left")
        SetLeft(PropertyNumber(Name, Value));
    else if (Name == "Top")
        SetTop(PropertyNumber(Name, Value));
    else if (Name == "Width")
        SetWidth(PropertyNumber(Name, Value));
    else if (Name == "Height")
        SetHeight(PropertyNumber(Name, Value));
    else
        TComponent::SetProperty(Name, Value);
}

namespace {

TFormBorderStyle BorderStyleOf(std::string_view Name, std::string_view Value)
{
    if (Value == "bsSingle")
        return TFormBorderStyle::bsSingle;
    if (Value == "bsSizeable")
        return TFormBorderStyle::bsSizeable;
    // Names must match exactly, case included. The call does not return, so no value is needed
    // after it.
    InvalidPropertyValue(Name, Value);
}

// A comma-separated set, such as "biSystemMenu,biMinimize".
TBorderIcons BorderIconsOf(std::string_view Name, std::string_view Value)
{
    // An empty value skips the loop and gives the set as it is default-constructed.
    TBorderIcons Icons;
    std::size_t From = 0;
    while (From < Value.size()) {
        // The last name has no comma after it: find gives npos, which min turns into the size. For
        // "biSystemMenu,biMinimize" (23 characters) the comma is at 12, then From is 13 and Comma
        // 23, and From 24 ends the loop. Spaces are not trimmed, so a name with one beside it is
        // refused, as is an empty name between two commas.
        const auto Comma = std::min(Value.find(',', From), Value.size());
        const auto Icon = Value.substr(From, Comma - From);
        if (Icon == "biSystemMenu")
            Icons.SystemMenu = true;
        else if (Icon == "biMinimize")
            Icons.Minimize = true;
        else if (Icon == "biMaximize")
            Icons.Maximize = true;
        else
            InvalidPropertyValue(Name, Value);
        From = Comma + 1;
    }
    return Icons;
}

TColor ColorOf(std::string_view Name, std::string_view Value)
{
    if (Value == "clBtnFace")
        return TColor::clBtnFace;
    if (Value == "clWindow")
        return TColor::clWindow;
    InvalidPropertyValue(Name, Value);
}

} // namespace

// The client size is set as a pair, so ClientWidth and ClientHeight each pass the other's current
// value along and a layout may give them in either order.
void TForm::SetProperty(std::string_view Name, std::string_view Value)
{
    if (Name == "Caption")
        SetCaption(std::string(Value));
    else if (Name == "ClientWidth")
        SetClientSize(PropertyNumber(Name, Value), ClientHeight());
    else if (Name == "ClientHeight")
        SetClientSize(ClientWidth(), PropertyNumber(Name, Value));
    else if (Name == "BorderStyle")
        SetBorderStyle(BorderStyleOf(Name, Value));
    else if (Name == "BorderIcons")
        SetBorderIcons(BorderIconsOf(Name, Value));
    else if (Name == "Color")
        SetColor(ColorOf(Name, Value));
    else if (Name == "FontName")
        SetFontName(std::string(Value));
    else if (Name == "FontHeight")
        SetFontHeight(PropertyNumber(Name, Value));
    else if (Name == "Icon")
        SetIcon(std::string(Value));
    else
        TControl::SetProperty(Name, Value);
}

void TForm::SetReference(std::string_view Name, TComponent* Target)
{
    if (Name == "Menu") {
        // The cast gives null both for a component of another class and for a null Target, so both
        // are refused. The parameter Name hides the method, hence this->Name() for the form's own
        // name in the message.
        Menu_ = dynamic_cast<TMainMenu*>(Target);
        if (!Menu_)
            throw Exception(this->Name() + ": Menu is no main menu");
        // Reached only with a real menu, as the peer takes it by reference.
        FormPeer().ShowMenu(*Menu_);
    } else if (Name == "ActiveControl") {
        // Only remembered here; the peer is not told at this point.
        ActiveControl_ = dynamic_cast<TControl*>(Target);
        if (!ActiveControl_)
            throw Exception(this->Name() + ": ActiveControl is no control");
    } else
        TControl::SetReference(Name, Target);
}

void TGroupBox::SetProperty(std::string_view Name, std::string_view Value)
{
    if (Name == "Caption")
        SetCaption(std::string(Value));
    else
        TControl::SetProperty(Name, Value);
}

void TListBox::SetProperty(std::string_view Name, std::string_view Value)
{
    if (Name == "ItemHeight")
        SetItemHeight(PropertyNumber(Name, Value));
    else
        TControl::SetProperty(Name, Value);
}

// The order in a layout matters, because the setters check against the range as it stands. While
// Max is 100, a Position of 150 is stored as 100, and a later Max of 200 does not bring 150 back;
// a Min above the current Max throws.
void TProgressBar::SetProperty(std::string_view Name, std::string_view Value)
{
    if (Name == "Min")
        SetMin(PropertyNumber(Name, Value));
    else if (Name == "Max")
        SetMax(PropertyNumber(Name, Value));
    else if (Name == "Position")
        SetPosition(PropertyNumber(Name, Value));
    else if (Name == "Smooth")
        SetSmooth(PropertyBoolean(Name, Value));
    else {
        TControl::SetProperty(Name, Value);
        // The filled width follows the bar's own.
        Changed(std::nullopt);
    }
}

// A menu item passes unknown names straight to TComponent, so the position and size names handled
// by TControl are not handled for it.
void TMenuItem::SetProperty(std::string_view Name, std::string_view Value)
{
    if (Name == "Caption")
        SetCaption(std::string(Value));
    else if (Name == "ShortCut")
        SetShortCut(std::string(Value));
    else if (Name == "ImageIndex")
        SetImageIndex(PropertyNumber(Name, Value));
    else
        TComponent::SetProperty(Name, Value);
}

void TMainMenu::SetReference(std::string_view Name, TComponent* Target)
{
    if (Name != "Images")
        return TComponent::SetReference(Name, Target);
    // The list set here is where ShownItems looks up each item's ImageIndex.
    Images = dynamic_cast<TImageList*>(Target);
    if (!Images)
        throw Exception(this->Name() + ": Images is no image list");
}

void TImageList::SetProperty(std::string_view Name, std::string_view Value)
{
    if (Name == "Width")
        Width = PropertyNumber(Name, Value);
    else if (Name == "Height")
        Height = PropertyNumber(Name, Value);
    else if (Name == "Bitmap") {
        // Resource names separated by "|".
        Images.clear();
        std::size_t From = 0;
        // The test is <= so that an empty last name counts too: "a|" gives "a" and "", and an
        // empty value gives one empty name. Positions are what ImageIndex refers to, so "a||c"
        // must keep "c" at index 2.
        while (From <= Value.size()) {
            const auto Bar = std::min(Value.find('|', From), Value.size());
            Images.emplace_back(Value.substr(From, Bar - From));
            From = Bar + 1;
        }
    } else
        TComponent::SetProperty(Name, Value);
}
