// The listing's two refusals as the Qt widgets show them.
#include "Application.h"
#include "GroupBox.h"
#include "ListBox.h"
#include "Listing.h"
#include "PakBuilder.h"
#include "Process.h"
#include "ProgressBar.h"
#include "Scratch.h"
#include "User.h"

#include <gtest/gtest.h>

namespace {

// ListArchive runs here on widgets without a parent, with no main window. The first file ends
// after its signature, and the second is a test archive with another signature, so each call ends
// in a different refusal.
TEST(ListingBoxes, ReadingErrorIsModalAndTheSignatureErrorIsNotAndBothComeAfterClosing)
{
    TScratchDir Dir;
    WriteFile(Dir / "short.pak", "PACK");
    TTestPak Zip;
    Zip.Signature = "PK\x03\x04";
    WriteFile(Dir / "zip.pak", Zip.Bytes());
    TListBox List(nullptr);
    TGroupBox Frame(nullptr);
    TProgressBar Bar(nullptr);
    TUser User;
    // Counted once the widgets and User exist, so that descriptors they hold are part of the
    // baseline and only one left open by the listing changes the number.
    const int Descriptors = OpenDescriptors();
    // The archive is closed before either box is shown.
    User.BeforeClosingBox = [&](auto&) { return OpenDescriptors() == Descriptors; };

    ListArchive(Dir / "short.pak", List, Frame, Bar);
    ListArchive(Dir / "zip.pak", List, Frame, Bar);

    ASSERT_EQ(User.Boxes().size(), 2u);
    EXPECT_EQ(User.Boxes()[0].Text, "Reading Error!");
    EXPECT_EQ(User.Boxes()[0].Title, Application->Title());
    EXPECT_TRUE(User.Boxes()[0].Modal);
    EXPECT_TRUE(User.Boxes()[0].NoIcon);
    EXPECT_EQ(User.Boxes()[1].Text, "Error in PAK File!");
    EXPECT_EQ(User.Boxes()[1].Title, "Error");
    EXPECT_FALSE(User.Boxes()[1].Modal);
    EXPECT_TRUE(User.Boxes()[1].NoIcon);
}

} // namespace
