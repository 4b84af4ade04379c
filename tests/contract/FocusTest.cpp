// Where the keys go, the same on every backend that draws: the form's active control once it is
// shown, and after every box and dialog the control that had them, in the active form.
#include "Application.h"
#include "Exceptions.h"
#include "Form.h"
#include "ListBox.h"
#include "MessageBoxes.h"
#include "OpenDialog.h"
#include "Probe.h"
#include "Scratch.h"
#include "User.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A form with two lists, the first its active control.
struct TTwoLists {
    TTwoLists()
    {
        for (TListBox* List : {&First, &Second}) {
            List->SetParent(&Form);
            List->Add("row");
        }
        First.SetBounds(4, 14, 140, 111);
        Second.SetBounds(150, 14, 140, 111);
        Form.SetClientSize(306, 146);
        Form.SetReference("ActiveControl", &First);
        Form.Show();
        Probe::RunTheLoop();
    }
    TForm Form{nullptr};
    TListBox First{nullptr};
    TListBox Second{nullptr};
};

TEST(Focus, TheActiveControlHasItOnceTheFormIsShown)
{
    TTwoLists Shown;
    EXPECT_TRUE(Shown.First.Focused());
    EXPECT_FALSE(Shown.Second.Focused());
    EXPECT_TRUE(Probe::IsActive(Shown.Form));
}

TEST(Focus, AfterEachBoxAndDialogTheControlThatHadItHasItAgainInTheActiveForm)
{
    TScratchDir Dir;
    TOpenDialog Dialog(nullptr);
    Dialog.InitialDir = Dir.Path();
    const struct {
        const char* Name;
        std::function<void(TUser&)> Open;
    } Cases[] = {
        {"MessageBoxA", [](TUser&) { MessageBoxA(nullptr, "text", "Caption", MB_OK); }},
        {"the simple message", [](TUser&) { ShowMessage("Reading Error!"); }},
        {"the error box", [](TUser&) { Application->Dispatch([](TObject*) { throw EInOutError(2); }, nullptr); }},
        {"the open dialog, accepted",
         [&](TUser& User) {
             User.WillType(Dir / "a.pak");
             Dialog.Execute();
         }},
        {"the open dialog, cancelled",
         [&](TUser& User) {
             User.WillCancel();
             Dialog.Execute();
         }},
    };
    for (const auto& Case : Cases) {
        TTwoLists Shown;
        // Not the active control: the one the user moved to.
        Shown.Second.SetFocus();
        Probe::RunTheLoop();
        ASSERT_TRUE(Shown.Second.Focused()) << Case.Name;
        {
            TUser User;
            Case.Open(User);
            EXPECT_EQ(User.Boxes().size() + User.Dialogs().size(), 1u) << Case.Name;
        }
        Probe::RunTheLoop();
        EXPECT_TRUE(Shown.Second.Focused()) << Case.Name;
        EXPECT_FALSE(Shown.First.Focused()) << Case.Name;
        EXPECT_TRUE(Probe::IsActive(Shown.Form)) << Case.Name;
    }
}

} // namespace
