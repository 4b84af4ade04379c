// The form, the stored layout's reader and the classes it may name.
#include "Form.h"

#include "AllForms.h"
#include "Application.h"
#include "Backend.h"
#include "Exceptions.h"
#include "GroupBox.h"
#include "ImageList.h"
#include "ListBox.h"
#include "Menu.h"
#include "OpenDialog.h"
#include "ProgressBar.h"
#include "PropertyValues.h"

#include <algorithm>
#include <vector>

namespace {

// The new component is entered in Owner's list by its constructor, so the caller must not delete
// it. Names must match exactly, and a class that a layout may name needs a branch here.
TComponent* CreateComponent(std::string_view ClassName, TComponent* Owner)
{
    if (ClassName == "TGroupBox")
        return new TGroupBox(Owner);
    if (ClassName == "TListBox")
        return new TListBox(Owner);
    if (ClassName == "TProgressBar")
        return new TProgressBar(Owner);
    if (ClassName == "TMainMenu")
        return new TMainMenu(Owner);
    if (ClassName == "TMenuItem")
        return new TMenuItem(Owner);
    if (ClassName == "TOpenDialog")
        return new TOpenDialog(Owner);
    if (ClassName == "TImageList")
        return new TImageList(Owner);
    throw Exception("Class " + std::string(ClassName) + " not found");
}

bool IsEvent(std::string_view Name)
{
    // Tells events by the prefix alone, so a plain property whose name began with "On" would be
    // looked up as a handler.
    return Name.substr(0, 2) == "On";
}

// Properties that name another component, resolved once all of them exist.
bool IsReference(std::string_view Name)
{
    return Name == "Menu" || Name == "ActiveControl" || Name == "Images";
}

void BindEvent(TComponent& Component, std::string_view Event, const TNotifyEvent& Handler)
{
    // Type and event name are tested together, so a menu item with "OnDblClick" falls through to
    // UnknownProperty, which throws.
    if (auto* Item = dynamic_cast<TMenuItem*>(&Component); Item && Event == "OnClick")
        Item->OnClick = Handler;
    else if (auto* List = dynamic_cast<TListBox*>(&Component); List && Event == "OnDblClick")
        List->OnDblClick = Handler;
    else
        UnknownProperty(Component, Event);
}

} // namespace

namespace {
std::vector<TForm*> Forms;
} // namespace

TForm::TForm(TComponent* Owner) : TControl(Owner)
{
    SetPeer(NewFormPeer(*this));
    Forms.push_back(this);
    FontName_ = DefaultFontName;
    FontHeight_ = DefaultFontHeight;
    FormPeer().SetFont(FontName_, FontHeight_);
}

const std::vector<TForm*>& AllForms()
{
    return Forms;
}

TForm::~TForm()
{
    Forms.erase(std::remove(Forms.begin(), Forms.end(), this), Forms.end());
    // The controls go first, while the form's window still holds them.
    while (!Components().empty())
        delete Components().back();
    ReleasePeer();
}

TFormPeer& TForm::FormPeer() const
{
    // The cast is unchecked and holds because the constructor sets a peer from NewFormPeer.
    return static_cast<TFormPeer&>(Peer());
}

void TForm::SetCaption(const std::string& Caption)
{
    Caption_ = Caption;
    FormPeer().SetCaption(Caption);
}

void TForm::SetClientSize(int Width, int Height)
{
    ClientWidth_ = Width;
    ClientHeight_ = Height;
    FormPeer().SetClientSize(Width, Height);
}

void TForm::Show()
{
    FormPeer().Show();
    if (TControl* Active = ActiveControl())
        Active->SetFocus();
}

void TForm::Close()
{
    FormPeer().Close();
}

bool TForm::Visible() const
{
    return FormPeer().Visible();
}

void TForm::SetBorderStyle(TFormBorderStyle Style)
{
    FormPeer().SetBorderStyle(Style);
}

void TForm::SetBorderIcons(TBorderIcons Icons)
{
    FormPeer().SetBorderIcons(Icons);
}

void TForm::SetColor(TColor Color)
{
    FormPeer().SetColor(Color);
}

// A part not given (an empty name, a height not above 0) stays as it was.
void TForm::SetFontName(const std::string& Name)
{
    if (Name.empty())
        return;
    FontName_ = Name;
    FormPeer().SetFont(FontName_, FontHeight_);
}

void TForm::SetFontHeight(int Height)
{
    if (Height <= 0)
        return;
    FontHeight_ = Height;
    FormPeer().SetFont(FontName_, FontHeight_);
}

void TForm::SetIcon(const std::string& ResourceName)
{
    FormPeer().SetIcon(ResourceName);
}

void FormClosed(TForm& Form)
{
    // Closing a form other than the main one ends nothing, and neither does a close while there is
    // no Application.
    if (Application && Application->MainForm() == &Form)
        Application->Terminate();
}

void TForm::ReadLayout(const TFormLayout& Layout, const THandlerTable& Handlers)
{
    const auto HandlerNamed = [&](std::string_view Name) -> const TNotifyEvent& {
        for (const auto& [HandlerName, Handler] : Handlers)
            if (HandlerName == Name)
                return Handler;
        throw Exception(this->Name() + ": no handler " + std::string(Name));
    };
    const auto Find = [&](std::string_view Name) -> TComponent* {
        if (Name == this->Name())
            return this;
        return this->Find<TComponent>(Name);
    };

    std::vector<std::pair<TComponent*, const TPropertyList*>> Created;
    for (const auto& Entry : Layout.Components) {
        TComponent* Component = CreateComponent(Entry.ClassName, this);
        Component->SetName(std::string(Entry.Name));
        if (!Entry.Parent.empty() && Entry.Parent != this->Name()) {
            TComponent* Parent = Find(Entry.Parent);
            auto* Item = dynamic_cast<TMenuItem*>(Component);
            if (Item && dynamic_cast<TMainMenu*>(Parent))
                static_cast<TMainMenu*>(Parent)->Items()->Add(Item);
            else if (Item && dynamic_cast<TMenuItem*>(Parent))
                static_cast<TMenuItem*>(Parent)->Add(Item);
            else if (auto* Control = dynamic_cast<TControl*>(Component); Control && dynamic_cast<TControl*>(Parent))
                Control->SetParent(static_cast<TControl*>(Parent));
            else
                throw Exception(std::string(Entry.Name) + " cannot sit in " + std::string(Entry.Parent));
        } else if (auto* Control = dynamic_cast<TControl*>(Component))
            Control->SetParent(this);
        Created.emplace_back(Component, &Entry.Properties);
    }
    Created.emplace_back(this, &Layout.Properties);

    for (const auto& [Component, Properties] : Created)
        for (const auto& [Name, Value] : *Properties)
            if (IsEvent(Name))
                BindEvent(*Component, Name, HandlerNamed(Value));
            else if (!IsReference(Name))
                Component->SetProperty(Name, Value);
    for (const auto& [Component, Properties] : Created)
        for (const auto& [Name, Value] : *Properties)
            if (IsReference(Name))
                Component->SetReference(Name, Find(Value));
}
