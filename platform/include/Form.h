#pragma once
#include "Component.h"
#include "Exceptions.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TFormPeer;
class TMainMenu;

using TPropertyList = std::vector<std::pair<std::string_view, std::string_view>>;

// One component of a stored layout: its class, its name, the component it sits in (a control,
// a menu or a menu item; empty for the form itself) and its properties as text. A property
// whose name starts with "On" names a handler of the form.
struct TComponentLayout {
    std::string_view ClassName;
    std::string_view Name;
    std::string_view Parent;
    TPropertyList Properties;
};

struct TFormLayout {
    TPropertyList Properties;
    std::vector<TComponentLayout> Components;
};

using THandlerTable = std::vector<std::pair<std::string_view, TNotifyEvent>>;

// A single border cannot be dragged to another size.
enum class TFormBorderStyle { bsSizeable, bsSingle };
struct TBorderIcons {
    bool SystemMenu = false;
    bool Minimize = false;
    bool Maximize = false;
};
// The window's background: the system's colour of buttons, or of windows.
enum class TColor { clBtnFace, clWindow };

class TForm : public TControl {
public:
    explicit TForm(TComponent* Owner);
    ~TForm() override;

    std::string Caption() const { return Caption_; }
    void SetCaption(const std::string& Caption);
    int ClientWidth() const { return ClientWidth_; }
    int ClientHeight() const { return ClientHeight_; }
    void SetClientSize(int Width, int Height);
    TMainMenu* Menu() const { return Menu_; }
    TControl* ActiveControl() const { return ActiveControl_; }

    void Show();
    // Closes the window; closing the main window ends the program.
    void Close();
    bool Visible() const;

    void SetBorderStyle(TFormBorderStyle Style);
    void SetBorderIcons(TBorderIcons Icons);
    void SetColor(TColor Color);
    void SetFontName(const std::string& Name);
    // In pixels.
    void SetFontHeight(int Height);
    // The name of a picture among the program's resources ("vostrel").
    void SetIcon(const std::string& ResourceName);

    // Caption, ClientWidth, ClientHeight, BorderStyle ("bsSingle"), BorderIcons
    // ("biSystemMenu,biMinimize"), Color ("clBtnFace"), FontName, FontHeight, Icon; and those of
    // every control.
    void SetProperty(std::string_view Name, std::string_view Value) override;
    // Menu (a main menu) and ActiveControl (a control).
    void SetReference(std::string_view Name, TComponent* Target) override;

protected:
    // Creates every component the layout lists, owned by this form, sets their properties and
    // binds their events to the handlers named. Throws Exception for anything it cannot place.
    void ReadLayout(const TFormLayout& Layout, const THandlerTable& Handlers);

    // The component of that name and class, or Exception.
    template <class T>
    T* Find(std::string_view Name) const
    {
        if (auto* Found = dynamic_cast<T*>(FindComponent(Name)))
            return Found;
        throw Exception(this->Name() + ": the layout has no component " + std::string(Name));
    }

private:
    TFormPeer& FormPeer() const;
    TMainMenu* Menu_ = nullptr;
    TControl* ActiveControl_ = nullptr;
    std::string Caption_;
    int ClientWidth_ = 0;
    int ClientHeight_ = 0;
    std::string FontName_;
    int FontHeight_ = 0;
};
