#pragma once
#include "Component.h"

#include <string>
#include <string_view>

class TListBoxPeer;

// An unsorted single-selection list of rows of 8-bit text: each byte shows as one character of
// code page 1254, the form font's character set. A keyboard move selects the row it reaches; a
// row wider than the list is cut at its edge.
class TListBox : public TControl {
public:
    explicit TListBox(TComponent* Owner);
    ~TListBox() override;

    void Clear();
    // Appends a row holding Text up to its first zero byte. Throws EOutOfResources
    // ("Unable to insert a line") when the list cannot take another row.
    void Add(std::string_view Text);
    int Count() const;
    std::string Item(int Index) const;
    // The selected row counted from 0, or -1.
    int ItemIndex() const;
    void SetItemIndex(int Index);
    int ItemHeight() const { return ItemHeight_; }
    void SetItemHeight(int Height);
    // ItemHeight; and those of every control.
    void SetProperty(std::string_view Name, std::string_view Value) override;

    // Runs on a double-click anywhere in the list, on a row or below the rows.
    TNotifyEvent OnDblClick;

private:
    // Shows the rows every list holds back.
    static void ShowHeldRows();
    TListBoxPeer& ListPeer() const;
    int ItemHeight_ = 13;
};
