// The three boxes as the user reads them, the same on every backend: MessageBoxA's, the simple
// message dialog and the error box, over a shown window.
#include "Application.h"
#include "Exceptions.h"
#include "Form.h"
#include "MessageBoxes.h"
#include "RunHandler.h"
#include "User.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>

namespace {

struct Boxes : ::testing::Test {
    void SetUp() override
    {
        Form.SetClientSize(306, 146);
        Form.Show();
    }
    TForm Form{nullptr};
    TUser User;
};

TEST_F(Boxes, MessageBoxAWithNoOwnerLeavesTheWindowUsableAndShowsItsCaptionAndLines)
{
    EXPECT_EQ(MessageBoxA(nullptr, "Vostrel v1.0\r\nOstrand Version\r\nby Tessaron", "About...", MB_OK), IDOK);
    const auto Seen = User.Boxes();
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].Title, "About...");
    EXPECT_EQ(Seen[0].Text, "Vostrel v1.0\nOstrand Version\nby Tessaron");
    EXPECT_TRUE(Seen[0].NoIcon);
    EXPECT_FALSE(Seen[0].Modal) << "the window was blocked";
}

TEST_F(Boxes, TheSimpleMessageIsModalWithTheApplicationsTitleAndNoIcon)
{
    ShowMessage("Reading Error!");
    const auto Seen = User.Boxes();
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].Text, "Reading Error!");
    EXPECT_EQ(Seen[0].Title, Application->Title());
    EXPECT_FALSE(Seen[0].Title.empty());
    EXPECT_TRUE(Seen[0].NoIcon);
    EXPECT_FALSE(Seen[0].ErrorIcon);
    EXPECT_TRUE(Seen[0].Modal);
}

// The message gets a full stop unless it ends in one or in a character at or below it.
TEST_F(Boxes, WhatEscapesAHandlerIsShownModallyWithTheErrorIconAndTheFullStopRule)
{
    const struct {
        const char* Name;
        std::function<void()> Throw;
        std::string Shown;
    } Cases[] = {
        {"an I/O error with its text", [] { throw EInOutError(2); }, "File not found."},
        {"an I/O error without one", [] { throw EInOutError(131); }, "I/O error 131."},
        {"a message that ends in '!'", [] { throw Exception("Reading Error!"); }, "Reading Error!"},
        {"a message that ends in '.'", [] { throw Exception("Stopped."); }, "Stopped."},
        {"a message that ends in '-'", [] { throw Exception("a-"); }, "a-"},
        {"a message that ends in '/'", [] { throw Exception("maps/"); }, "maps/."},
        {"a message that ends in a Turkish letter", [] { throw Exception("klas\xC3\xB6r"); }, "klas\xC3\xB6r."},
        {"a standard exception", [] { throw std::bad_alloc(); }, "std::bad_alloc."},
        {"anything else", [] { throw 42; }, "Unexpected error."},
    };
    int After = 0;
    for (const auto& Case : Cases)
        RunHandler([&](TObject*) { Case.Throw(); }, nullptr);
    RunHandler([&](TObject*) { ++After; }, nullptr);
    const auto Seen = User.Boxes();
    ASSERT_EQ(Seen.size(), std::size(Cases));
    for (std::size_t i = 0; i < Seen.size(); ++i) {
        EXPECT_EQ(Seen[i].Text, Cases[i].Shown) << Cases[i].Name;
        EXPECT_EQ(Seen[i].Title, Application->Title()) << Cases[i].Name;
        EXPECT_TRUE(Seen[i].ErrorIcon) << Cases[i].Name;
        EXPECT_TRUE(Seen[i].Modal) << Cases[i].Name;
    }
    EXPECT_EQ(After, 1) << "a handler after the failures did not run";
}

} // namespace
