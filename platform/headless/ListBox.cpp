/*
 * Keeps a list's rows in TListRows and, beside them, each text exactly as handed to Add, which
 * HandedTexts exposes. Add and Clear change both together, so entry i of one belongs to row i of
 * the other.
 */
#include "ListBox.h"

#include "ListRows.h"
#include "Native.h"

#include <new>
#include <vector>

namespace {

class THeadlessList final : public Headless::TStateOnly<TListBoxPeer> {
public:
    void Clear() override
    {
        Rows.Clear();
        Handed.clear();
        Selected_ = -1;
    }
    bool Add(std::string_view Text) override
    {
        try {
            Handed.emplace_back(Text);
        } catch (const std::bad_alloc&) {
            Rows.Refuse();
        }
        try {
            Rows.Add(Text);
        } catch (...) {
            // Takes the text back when the row was not added, which keeps both lists the same
            // length.
            Handed.pop_back();
            throw;
        }
        return true;
    }
    int Count() const override { return Rows.Count(); }
    std::string Item(int Index) const override { return std::string(Rows.Row(Index)); }
    int Selected() const override { return Selected_; }
    void Select(int Index) override { Selected_ = Index; }
    void SetItemHeight(int) override {}

    TListRows Rows{TListRows::TToolkitRoom::None};
    std::vector<std::string> Handed;

private:
    int Selected_ = -1;
};

} // namespace

std::unique_ptr<TListBoxPeer> NewListBoxPeer(TListBox&)
{
    return std::make_unique<THeadlessList>();
}

namespace Headless {

const std::vector<std::string>& HandedTexts(const TListBox& List)
{
    // The cast relies on NewListBoxPeer being what made the peer. The reference lasts only as long
    // as that peer.
    return static_cast<const THeadlessList&>(List.Peer()).Handed;
}

} // namespace Headless
