// A form's menu as the user sees and uses it, the same on every backend that draws.
#include "Menu.h"
#include "Form.h"
#include "Probe.h"

#include <gtest/gtest.h>

#include <ostream>

namespace Probe {

void PrintTo(const TShownItem& Item, std::ostream* Out)
{
    *Out << '"' << Item.Text << '"';
    if (Item.Items.empty())
        return;
    *Out << " {";
    for (const auto& Below : Item.Items) {
        PrintTo(Below, Out);
        *Out << ' ';
    }
    *Out << '}';
}

} // namespace Probe

namespace {

// The main window's menu, built item by item; each item notes its name when it runs.
struct TMenuForm {
    TMenuForm()
    {
        const struct {
            const char* Menu;
            std::vector<std::pair<const char*, const char*>> Items; // caption, shortcut
        } Menus[] = {
            {"&File", {{"&Open Pak File", ""}, {"&Extract Selected File", ""}, {"E&xit", ""}}},
            {"&Help", {{"&About", ""}, {"&Help", "F1"}}},
        };
        for (const auto& Each : Menus) {
            auto* Top = new TMenuItem(&Form);
            Top->SetCaption(Each.Menu);
            Menu->Items()->Add(Top);
            for (const auto& [Caption, ShortCut] : Each.Items) {
                auto* Item = new TMenuItem(&Form);
                Item->SetCaption(Caption);
                Item->SetShortCut(ShortCut);
                Item->OnClick = [this, Name = std::string(Caption)](TObject*) { Ran.push_back(Name); };
                Top->Add(Item);
            }
        }
        Form.SetClientSize(306, 146);
        Form.SetReference("Menu", Menu);
        Form.Show();
        Probe::RunTheLoop();
    }
    TForm Form{nullptr};
    // Owned by the form, as a stored layout's are, and made before its items.
    TMainMenu* Menu = new TMainMenu(&Form);
    std::vector<std::string> Ran;
};

TEST(Menu, ShowsEachCaptionWithItsAccessKeyAndTheShortcutAtTheRight)
{
    TMenuForm Shown;
    const std::vector<Probe::TShownItem> Expected{
        {"&File", {{"&Open Pak File", {}}, {"&Extract Selected File", {}}, {"E&xit", {}}}},
        {"&Help", {{"&About", {}}, {"&Help\tF1", {}}}},
    };
    EXPECT_EQ(Probe::ShownMenu(Shown.Form), Expected);
}

TEST(Menu, EachItemChosenRunsItsOwnHandlerOnce)
{
    TMenuForm Shown;
    const auto Menus = Probe::ShownMenu(Shown.Form);
    std::vector<std::string> Expected;
    for (std::size_t Top = 0; Top < Menus.size(); ++Top)
        for (std::size_t Item = 0; Item < Menus[Top].Items.size(); ++Item) {
            Probe::Choose(Shown.Form, {static_cast<int>(Top), static_cast<int>(Item)});
            const std::string& Text = Menus[Top].Items[Item].Text;
            Expected.push_back(Text.substr(0, Text.find('\t')));
        }
    EXPECT_EQ(Shown.Ran, Expected);
    EXPECT_EQ(Shown.Ran.size(), 5u);
}

} // namespace
