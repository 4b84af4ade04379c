// The window's commands on files a FUSE server of the tests serves through Z:\: transfers cut
// short, a medium that fails with errors of its own, and one that answers slowly. CTest mounts
// the served folders before this suite and unmounts them after it (served-media.sh); each
// folder NAME shows the files of NAME.source beside it.
#include "HostileMedium.h"
#include "Application.h"
#include "CaseName.h"
#include "DrivenWindow.h"
#include "Exceptions.h"
#include "Native.h"
#include "PakBuilder.h"
#include "Scratch.h"
#include "Unit1.h"
#include "User.h"
#include "WindowText.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <set>

namespace {

// The served folders' parent as Windows names it, or why there is none.
struct TMedia {
    std::string Root;
    std::string Missing;
};

TMedia Media()
{
    const char* Named = std::getenv("VOSTREL_SERVED_MEDIA");
    if (!Named || !*Named)
        return {"", "VOSTREL_SERVED_MEDIA is unset: the served folders are mounted by the suite's CTest fixture "
                    "(scripts/with-wine.sh ctest --preset win32)"};
    std::string Root = Named;
    for (char& C : Root)
        if (C == '/')
            C = '\\';
    if (FileExists(Root + "\\cannot-mount")) {
        std::string Why = ReadFile(Root + "\\cannot-mount");
        while (!Why.empty() && std::isspace(static_cast<unsigned char>(Why.back())))
            Why.pop_back();
        return {"", "this machine cannot mount the served folders: " + Why};
    }
    return {Root, ""};
}

#define MEDIA_OR_SKIP(Root)                                                                                            \
    const TMedia Media_ = Media();                                                                                     \
    if (Media_.Root.empty())                                                                                           \
        GTEST_SKIP() << Media_.Missing;                                                                                \
    const std::string Root = Media_.Root

// served-media.sh fails the bytes of this entry, from byte 12, on the failing media.
const std::string& Entry = FailingEntry();

const std::vector<std::string> PakRows = {"sound/ambience/wind2.wav", "end"};

// Whole entries compared without printing them.
::testing::AssertionResult SameBytes(const std::string& Got, const std::string& Expected)
{
    if (Got == Expected)
        return ::testing::AssertionSuccess();
    std::size_t At = 0;
    while (At < Got.size() && At < Expected.size() && Got[At] == Expected[At])
        ++At;
    return ::testing::AssertionFailure() << Got.size() << " bytes of " << Expected.size() << ", the first " << At
                                         << " of them right";
}

class ServedMedium : public ::testing::Test, protected TDrivenWindow {
protected:
    void SetUp() override { Window.Show(); }
    std::string Caption() const { return Utf8(WindowTextW(TNativeAccess::Window(*Window.GroupBox1))); }
};

// At most 3 bytes a transfer: every field of the header and the directory is cut, and so is
// every piece of the copy. Wine 8 itself reads and writes again after a short transfer at the
// file's position; one at a given offset reaches the program as it came.
using ShortTransfers = ServedMedium;

TEST_F(ShortTransfers, AnArchiveServedAtMost3BytesAReadListsEveryRowAndExtractsByteForByte)
{
    MEDIA_OR_SKIP(Root);
    WriteFile(Root + "\\short.source\\a.pak", FailingMediumPak().Bytes());
    const std::string Served = Root + "\\short\\a.pak";

    Open(Served);
    EXPECT_EQ(User.Texts(), std::vector<std::string>{});
    EXPECT_EQ(ShownRows(*Window.List1), PakRows);
    EXPECT_EQ(Caption(), Served);
    Extract(0, Dir / "out.wav");
    EXPECT_EQ(User.Texts(), std::vector<std::string>{});
    EXPECT_TRUE(SameBytes(ReadFile(Dir / "out.wav"), Entry));
    EXPECT_EQ(SendMessageW(TNativeAccess::Window(*Window.p1), PBM_GETPOS, 0, 0), 0) << "the bar is back at zero";
}

TEST_F(ShortTransfers, ADestinationStoringAtMost3BytesAWriteGetsEveryByte)
{
    MEDIA_OR_SKIP(Root);
    WriteFile(Dir / "a.pak", FailingMediumPak().Bytes());

    Open(Dir / "a.pak");
    ASSERT_EQ(ShownRows(*Window.List1), PakRows);
    Extract(0, Root + "\\short\\out.wav");
    EXPECT_EQ(User.Texts(), std::vector<std::string>{});
    EXPECT_TRUE(SameBytes(ReadFile(Root + "\\short.source\\out.wav"), Entry));
}

// Wine turns the server's errno into a Windows error itself: Wine 8 gives ERROR_NOT_READY (21)
// for EIO and ERROR_GEN_FAILURE (31) for any errno it has no status for. Windows has
// ERROR_IO_DEVICE (1117), ERROR_NETWORK_UNREACHABLE (1231) and ERROR_HOST_DOWN (1256) for these
// failures, the codes the Linux build gives.
struct TMediumFault {
    const char* Name;
    const char* Served; // the folder served failing with that errno
    const char* Message;
};

void PrintTo(const TMediumFault& Fault, std::ostream* Out)
{
    *Out << Fault.Name;
}

const TMediumFault MediumFaults[] = {
    {"EIO", "eio", "I/O error 21."},
    {"ENETUNREACH", "enetunreach", "I/O error 31."},
    {"EHOSTDOWN", "ehostdown", "I/O error 31."},
};

class FailingMedium : public ServedMedium, public ::testing::WithParamInterface<TMediumFault> {};

TEST_P(FailingMedium, ShowsAMessageOfItsOwnAndLeavesTheDestinationEmpty)
{
    const TMediumFault& Fault = GetParam();
    MEDIA_OR_SKIP(Root);
    const std::string Source = Root + "\\" + Fault.Served + ".source\\a.pak";
    WriteFile(Source, FailingMediumPak().Bytes());

    // The header and the directory lie outside the failing bytes.
    Open(Root + "\\" + Fault.Served + "\\a.pak");
    EXPECT_EQ(User.Texts(), std::vector<std::string>{});
    ASSERT_EQ(ShownRows(*Window.List1), PakRows);
    Extract(0, Dir / "out.wav");
    const auto Texts = User.Texts();
    ASSERT_EQ(Texts, std::vector<std::string>{Fault.Message});
    EXPECT_EQ(TextsForOtherErrors().count(Texts[0]), 0u) << Texts[0];
    EXPECT_EQ(User.Boxes()[0].Title, Application->Title());
    ASSERT_TRUE(FileExists(Dir / "out.wav"));
    EXPECT_EQ(ReadFile(Dir / "out.wav"), "");
    EXPECT_TRUE(SameBytes(ReadFile(Source), FailingMediumPak().Bytes())) << "the archive was changed";
}

INSTANTIATE_TEST_SUITE_P(Errors, FailingMedium, ::testing::ValuesIn(MediumFaults),
                         [](const auto& Info) { return CaseName(Info.param.Name); });

// Every paint the system's bar makes, and how many of its pixels it filled, read back from the
// window once the paint is done.
class TBarPaints {
public:
    explicit TBarPaints(HWND Bar) : Bar_(Bar)
    {
        Watched = this;
        Original_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(Bar_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TBarPaints::Procedure)));
    }
    ~TBarPaints()
    {
        SetWindowLongPtrW(Bar_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Original_));
        Watched = nullptr;
    }
    TBarPaints(const TBarPaints&) = delete;
    TBarPaints& operator=(const TBarPaints&) = delete;

    std::vector<int> Filled;

private:
    static LRESULT CALLBACK Procedure(HWND Window, UINT Message, WPARAM W, LPARAM L)
    {
        const LRESULT Result = CallWindowProcW(Watched->Original_, Window, Message, W, L);
        if (Message == WM_PAINT)
            Watched->Filled.push_back(Watched->FilledNow());
        return Result;
    }
    int FilledNow() const
    {
        RECT Client{};
        GetClientRect(Bar_, &Client);
        HDC Canvas = GetDC(Bar_);
        const COLORREF Fill = GetSysColor(COLOR_HIGHLIGHT);
        int Count = 0;
        for (int X = 0; X < Client.right; ++X)
            Count += GetPixel(Canvas, X, Client.bottom / 2) == Fill;
        ReleaseDC(Bar_, Canvas);
        return Count;
    }

    static TBarPaints* Watched;
    HWND Bar_;
    WNDPROC Original_ = nullptr;
};

TBarPaints* TBarPaints::Watched = nullptr;

using SlowMedium = ServedMedium;

// Each read of the entry's 64 KiB pieces waits 30 ms on the server: a copy of about 2 s.
TEST_F(SlowMedium, ACopyFromASlowMediumMovesTheSystemsBarAsItGoes)
{
    MEDIA_OR_SKIP(Root);
    // served-media.sh slows the reads of these 65 pieces, from byte 12.
    const std::string Data = SlowCopyData();
    const TTestPak Pak = SlowCopyPak(Data);
    WriteFile(Root + "\\slow.source\\slow.pak", Pak.Bytes());

    Open(Root + "\\slow\\slow.pak");
    ASSERT_EQ(Window.List1->Count(), 64);
    TBarPaints Drawn(TNativeAccess::Window(*Window.p1));
    const auto Started = std::chrono::steady_clock::now();
    Extract(0, Dir / "slow.bsp");
    const auto Took = std::chrono::steady_clock::now() - Started;

    EXPECT_EQ(User.Texts(), std::vector<std::string>{});
    EXPECT_TRUE(SameBytes(ReadFile(Dir / "slow.bsp"), Data));
    std::set<int> Moved(Drawn.Filled.begin(), Drawn.Filled.end());
    Moved.erase(0);
    EXPECT_GE(Moved.size(), 20u) << "the bar was drawn filled to " << Moved.size() << " widths in "
                                 << std::chrono::duration_cast<std::chrono::milliseconds>(Took).count() << " ms ("
                                 << Drawn.Filled.size() << " paints)";
    ASSERT_FALSE(Drawn.Filled.empty());
    EXPECT_EQ(Drawn.Filled.back(), 0) << "the bar is shown back at zero";
}

} // namespace
