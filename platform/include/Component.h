#pragma once
// The base of everything the stored layout can create. An owner destroys what it owns.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* Owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return Name_; }
    void SetName(std::string Name) { Name_ = std::move(Name); }
    TComponent* Owner() const { return Owner_; }
    const std::vector<TComponent*>& Components() const { return Components_; }
    TComponent* FindComponent(std::string_view Name) const;

    // Sets a property from its stored text (as a layout holds it). An unknown name or a value
    // the property cannot take throws Exception.
    virtual void SetProperty(std::string_view Name, std::string_view Value);
    // Resolves a property that names another component (after the whole layout is created).
    virtual void SetReference(std::string_view Name, TComponent* Target);

private:
    std::string Name_;
    TComponent* Owner_;
    std::vector<TComponent*> Components_;
};

class TControlPeer;
class TPeerKey;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* Owner);
    ~TControl() override;

    void SetParent(TControl* Parent);
    TControl* Parent() const { return Parent_; }
    // The controls that sit in this one, oldest first.
    const std::vector<TControl*>& Controls() const { return Controls_; }
    void SetBounds(int Left, int Top, int Width, int Height);
    void SetLeft(int Left);
    void SetTop(int Top);
    void SetWidth(int Width);
    void SetHeight(int Height);
    int Left() const { return Left_; }
    int Top() const { return Top_; }
    int Width() const { return Width_; }
    int Height() const { return Height_; }
    void SetFocus();
    bool Focused() const;
    // Left, Top, Width, Height.
    void SetProperty(std::string_view Name, std::string_view Value) override;
    // What draws it (the backend's; see platform/core/Backend.h), for the core and the backends
    // alone: only they see the key's making (platform/core/PeerKey.h).
    TControlPeer& Peer(const TPeerKey&) const { return *Peer_; }

protected:
    TControlPeer& Peer() const { return *Peer_; }
    // Each kind of control gives itself the peer its backend makes for it.
    void SetPeer(std::unique_ptr<TControlPeer> Peer);
    // Goes before the control's own members: the toolkit's objects may still call back into it.
    void ReleasePeer();

private:
    std::unique_ptr<TControlPeer> Peer_;
    TControl* Parent_ = nullptr;
    std::vector<TControl*> Controls_;
    int Left_ = 0;
    int Top_ = 0;
    int Width_ = 0;
    int Height_ = 0;
};
