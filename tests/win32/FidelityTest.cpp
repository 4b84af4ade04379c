// What a Windows user sees of the details the Linux build shows as they are: a caption's "&",
// a pipe given as a file, the menu's glyph rows, the list's rows as other
// programs read them.
#include "Application.h"
#include "Canvas.h"
#include "CaseName.h"
#include "Exceptions.h"
#include "Form.h"
#include "GroupBox.h"
#include "ListBox.h"
#include "MessagePump.h"
#include "Native.h"
#include "RunHandler.h"
#include "StrictFile.h"
#include "Unit1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// Runs Body on a thread of its own while this thread keeps answering the messages sent to its
// windows, as the program's loop does while another program reads them.
template <class TBody>
void FromAnotherThread(TBody Body)
{
    std::atomic<bool> Done{false};
    std::thread Other([&] {
        Body();
        Done = true;
    });
    while (!Done) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Pump();
    }
    Other.join();
}

TEST(ListBox, IsTheSystemsListUnderTheClassLibrarysNameAndAnotherThreadReadsEveryRowAHandlerAdded)
{
    TForm1 Window(nullptr);
    Window.Show();
    HWND List = TNativeAccess::Window(*Window.List1);
    wchar_t Class[32] = {};
    GetClassNameW(List, Class, 32);
    EXPECT_STREQ(Class, L"TListBox");

    RunHandler(
        [&](TObject*) {
            for (int i = 0; i < 10000; ++i)
                Window.List1->Add("maps/e" + std::to_string(i) + "\xD0.bsp");
        },
        nullptr);
    Pump();
    LRESULT Count = 0;
    std::wstring Last;
    FromAnotherThread([&] {
        DWORD_PTR Got = 0;
        SendMessageTimeoutW(List, LB_GETCOUNT, 0, 0, SMTO_BLOCK, 5000, &Got);
        Count = static_cast<LRESULT>(Got);
        Last.assign(64, L'\0');
        SendMessageTimeoutW(List, LB_GETTEXT, 9999, reinterpret_cast<LPARAM>(Last.data()), SMTO_BLOCK, 5000, &Got);
        Last.resize(static_cast<std::size_t>(Got));
    });
    EXPECT_EQ(Count, 10000);
    EXPECT_EQ(Last, L"maps/e9999\u011E.bsp");
    SCROLLINFO Range{sizeof(SCROLLINFO), SIF_RANGE};
    GetScrollInfo(List, SB_VERT, &Range);
    EXPECT_EQ(Range.nMax, 9999) << "the scroll bar covers every row";
}

// The frame's caption breaks its top line; the break is as wide as the caption drawn. Returns
// the width of the line's row left unpainted by the line.
int CaptionBreak(const std::string& Caption)
{
    TForm Form(nullptr);
    TGroupBox Frame(nullptr);
    Frame.SetParent(&Form);
    Frame.SetBounds(0, 0, 305, 129);
    Frame.SetCaption(Caption);
    HWND Native = TNativeAccess::Window(Frame);
    const TCanvas Canvas(305, 129, GetSysColorBrush(COLOR_BTNFACE));
    SendMessageW(Native, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(Canvas.Dc()), PRF_CLIENT);
    const COLORREF Face = GetSysColor(COLOR_BTNFACE);
    int Best = 0;
    for (int Y = 0; Y < 20; ++Y) {
        int Painted = 0;
        for (int X = 0; X < 305; ++X)
            Painted += Canvas.Pixel(X, Y) != Face;
        Best = std::max(Best, Painted);
    }
    return 305 - Best;
}

int TextWidth(const std::string& Text)
{
    HDC Screen = GetDC(nullptr);
    HGDIOBJ Old = SelectObject(Screen, Win32::DefaultFont());
    SIZE Extent{};
    GetTextExtentPoint32A(Screen, Text.c_str(), static_cast<int>(Text.size()), &Extent);
    SelectObject(Screen, Old);
    ReleaseDC(nullptr, Screen);
    return Extent.cx;
}

TEST(GroupBox, AnAmpersandInTheCaptionIsShownAsItStandsAndReadBackSo)
{
    TGroupBox Frame(nullptr);
    Frame.SetCaption("Z:\\R&F dir\\a&&b.pak");
    EXPECT_EQ(Frame.Caption(), "Z:\\R&F dir\\a&&b.pak");

    // Taken as an access key, "&F" would draw "F" underlined in the room of "F" alone.
    const int Widened = CaptionBreak("R&F dir") - CaptionBreak("RF dir");
    EXPECT_NEAR(Widened, TextWidth("&"), 1) << "the \"&\" is drawn as a character of the caption";
}

struct TPipeCase {
    std::string Name;
    bool AsDestination;
};

void PrintTo(const TPipeCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class APipe : public ::testing::TestWithParam<TPipeCase> {};

// A read of a pipe waits for the program at its other end; it is no file of bytes.
TEST_P(APipe, IsRefusedAtOnceAsNoFile)
{
    const std::string Name = "\\\\.\\pipe\\vostrel-test-" + std::to_string(GetCurrentProcessId());
    HANDLE Server =
        CreateNamedPipeA(Name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(Server, INVALID_HANDLE_VALUE);
    std::string Failure = "no failure";
    try {
        if (GetParam().AsDestination)
            TStrictFile::OpenForReplacing(Name);
        else
            TStrictFile::OpenExisting(Name);
    } catch (const ENotAFile& Error) {
        Failure = Error.Message();
    }
    EXPECT_EQ(Failure, "This name is a device or a pipe, not a file: choose a file on a disk");
    CloseHandle(Server);
}

INSTANTIATE_TEST_SUITE_P(Win32, APipe,
                         ::testing::Values(TPipeCase{"as the archive", false}, TPipeCase{"as the destination", true}),
                         [](const auto& Info) { return CaseName(Info.param.Name); });

TEST(Menu, AGlyphRowIsAsTallAsTheSystemsOwnWithAGapBeforeTheCaption)
{
    TForm1 Window(nullptr);
    MEASUREITEMSTRUCT Measured{};
    Measured.CtlType = ODT_MENU;
    Measured.itemID = TNativeAccess::Item(*Window.OpenPakFile1).Command;
    ASSERT_TRUE(Win32::MeasureMenuGlyph(Measured, Win32::DpiOf(TNativeAccess::Window(Window))));
    EXPECT_EQ(static_cast<int>(Measured.itemHeight), GetSystemMetrics(SM_CYMENUSIZE));
    EXPECT_GE(static_cast<int>(Measured.itemWidth), 16 + 4) << "a gap of at least 4 pixels after the glyph";
}

} // namespace
