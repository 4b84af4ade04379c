// Where the keys go, the same on every backend that draws: the main form's active control once
// it is shown, and after every box and dialog the control that had them, in the active form.
#include "Application.h"
#include "Exceptions.h"
#include "Form.h"
#include "ListBox.h"
#include "MessageBoxes.h"
#include "OpenDialog.h"
#include "Probe.h"
#include "RunHandler.h"
#include "Scratch.h"
#include "User.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// The main form with two lists, the first its active control. A process makes its main form
// once and for good, so each case runs in a process of its own, which it leaves with the
// failures it saw.
template <class TBody>
void WithTheMainForm(TBody Body)
{
    if (!Probe::ProgramActivates())
        GTEST_SKIP() << "the window system, not the program, decides which window is active";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TForm* Main = nullptr;
            Application->CreateForm(Main);
            auto* First = new TListBox(Main);
            auto* Second = new TListBox(Main);
            for (TListBox* List : {First, Second}) {
                List->SetParent(Main);
                List->Add("row");
            }
            First->SetBounds(4, 14, 140, 111);
            Second->SetBounds(150, 14, 140, 111);
            Main->SetClientSize(306, 146);
            Main->SetReference("ActiveControl", First);
            Main->Show();
            Probe::Settle(*Main);
            const std::string Failures = Body(*Main, *First, *Second);
            std::fputs(Failures.c_str(), stderr);
            std::fflush(stderr);
            std::_Exit(Failures.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

std::string Unless(bool Holds, const std::string& Failure)
{
    return Holds ? std::string() : Failure + "\n";
}

TEST(Focus, TheActiveControlHasItOnceTheFormIsShown)
{
    WithTheMainForm([](TForm& Main, TListBox& First, TListBox& Second) -> std::string {
        return Unless(First.Focused(), "the active control has not the focus") +
               Unless(!Second.Focused(), "the other list has the focus") +
               Unless(Probe::IsActive(Main), "the form is not active");
    });
}

TEST(Focus, AfterEachBoxAndDialogTheControlThatHadItHasItAgainInTheActiveForm)
{
    WithTheMainForm([](TForm& Main, TListBox& First, TListBox& Second) -> std::string {
        TScratchDir Dir;
        TOpenDialog Dialog(nullptr);
        Dialog.InitialDir = Dir.Path();
        const struct {
            const char* Name;
            std::function<void(TUser&)> Open;
        } Cases[] = {
            {"MessageBoxA", [](TUser&) { MessageBoxA(nullptr, "text", "Caption", MB_OK); }},
            {"the simple message", [](TUser&) { ShowMessage("Reading Error!"); }},
            {"the error box", [](TUser&) { RunHandler([](TObject*) { throw EInOutError(2); }, nullptr); }},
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
        std::string Failures;
        for (const auto& Case : Cases) {
            const std::string After = std::string(" after ") + Case.Name;
            // Not the active control: the one the user moved to.
            Second.SetFocus();
            Probe::Settle(Main);
            if (!Second.Focused())
                return std::string("the second list did not take the focus");
            {
                TUser User;
                Case.Open(User);
                Failures += Unless(User.Boxes().size() + User.Dialogs().size() == 1, "nothing was shown for" + After);
            }
            Probe::Settle(Main);
            Failures += Unless(Second.Focused(), "the list that had the focus has it not" + After) +
                        Unless(!First.Focused(), "the active control has the focus" + After) +
                        Unless(Probe::IsActive(Main), "the form is not active" + After);
        }
        return Failures;
    });
}

} // namespace
