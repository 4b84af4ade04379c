/*
 * Keeps a list's rows in TListRows and its selection as a plain index, with no view to keep in
 * step.
 */
#include "ListBox.h"

#include "ListRows.h"
#include "Native.h"

namespace {

class THeadlessList final : public Headless::TStateOnly<TListBoxPeer> {
public:
    void Clear() override
    {
        Rows.Clear();
        Selected_ = -1;
    }
    bool Add(std::string_view Row) override { return Rows.Add(Row); }
    void ShowHeldRows() override {}
    int Count() const override { return Rows.Count(); }
    std::string Item(int Index) const override { return std::string(Rows.Row(Index)); }
    int Selected() const override { return Selected_; }
    // Stored as given, with no check against Count(); -1 stands for no selection, as after Clear.
    void Select(int Index) override { Selected_ = Index; }
    void SetItemHeight(int) override {}

    TListRows Rows{TListRows::TToolkitRoom::None};

private:
    int Selected_ = -1;
};

} // namespace

std::unique_ptr<TListBoxPeer> NewListBoxPeer(TListBox&)
{
    return std::make_unique<THeadlessList>();
}
