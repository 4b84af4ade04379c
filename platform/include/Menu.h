#pragma once
#include "Component.h"

#include <string>
#include <vector>

class TImageList;
class TMainMenu;
class TMenuItemPeer;
class TPeerKey;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* Owner);
    ~TMenuItem() override;

    std::string Caption() const { return Caption_; }
    void SetCaption(const std::string& Caption);
    // A key name such as "F1", shown at the right of the item; it runs the item from the window.
    std::string ShortCut() const { return ShortCut_; }
    void SetShortCut(const std::string& ShortCut);
    int ImageIndex() const { return ImageIndex_; }
    void SetImageIndex(int Index);

    void Add(TMenuItem* Item);
    const std::vector<TMenuItem*>& Items() const { return Items_; }
    TMenuItem* Parent() const { return Parent_; }
    // Runs the item as a click does.
    void Click();
    void SetProperty(std::string_view Name, std::string_view Value) override;

    TNotifyEvent OnClick;
    // The toolkit's objects behind it (the backend's; see platform/core/Backend.h), for the core
    // and the backends alone.
    TMenuItemPeer& Peer(const TPeerKey&) const { return *Peer_; }

private:
    std::unique_ptr<TMenuItemPeer> Peer_;
    std::string Caption_;
    std::string ShortCut_;
    int ImageIndex_ = -1;
    TMenuItem* Parent_ = nullptr;
    std::vector<TMenuItem*> Items_;
};

class TMainMenu : public TComponent {
public:
    explicit TMainMenu(TComponent* Owner);
    ~TMainMenu() override;

    // The top level: one item per menu of the menu bar.
    TMenuItem* Items() const { return Items_; }
    TImageList* Images = nullptr;
    void SetReference(std::string_view Name, TComponent* Target) override;

private:
    TMenuItem* Items_;
};
