// A system dialog that ends without a name and not by the user's Cancel: the error box says why,
// and the command goes on as after a Cancel (seen through the backend without a window, whose
// dialog is made to fail as the Windows one reports it).
#include "Application.h"
#include "Exceptions.h"
#include "Headless.h"
#include "OpenDialog.h"
#include "User.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogFailure, IsShownInTheErrorBoxAndEndsAsACancel)
{
    const struct {
        int Code;
        const char* Shown;
    } Cases[] = {
        {0x3003, "The name is too long for the file dialog: choose a shorter one."},
        {0x3002, "The file dialog failed with error 12290."},
        {2, "The file dialog failed with error 2."},
    };
    for (const auto& Case : Cases) {
        TUser User;
        // The dialog fails before the user can answer it.
        Headless::OnOpenDialog = [&](const TOpenDialog&) -> std::optional<std::string> {
            throw EDialogError(Case.Code);
        };
        TOpenDialog Dialog(nullptr);
        Dialog.FileName = "kept.pak";
        Dialog.FilterIndex = 2;
        EXPECT_FALSE(Dialog.Execute()) << Case.Code;
        EXPECT_EQ(Dialog.FileName, "kept.pak") << Case.Code;
        EXPECT_EQ(Dialog.FilterIndex, 2) << Case.Code;
        const auto Boxes = User.Boxes();
        ASSERT_EQ(Boxes.size(), 1u) << Case.Code;
        EXPECT_TRUE(Boxes[0].ErrorIcon);
        EXPECT_EQ(Boxes[0].Title, Application->Title());
        EXPECT_EQ(Boxes[0].Text, Case.Shown);
    }
}

} // namespace
