// The 1 GiB extraction with the bar moving against a 64 KiB ReadFile/WriteFile copy.
#include "Archives.h"
#include "Extraction.h"
#include "Harness.h"
#include "Measurements.h"
#include "MessagePump.h"
#include "Native.h"
#include "RunHandler.h"
#include "Unit1.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
constexpr DWORD Piece = 65536;
} // namespace

// The window is opened and the archive listed before the clock starts, so the figure covers only
// the extraction handler and the messages it leaves in the queue.
int Extract(int& Argc, char** Argv)
{
    const std::string Pak = Argv[2], Dest = Argv[3];
    auto App = OpenWindow(Argc, Argv);
    ListInWindow(Pak);
    Pump();
    HWND Bar = TNativeAccess::Window(*Form1->p1);
    // With FALSE the message returns the upper limit of the range.
    if (SendMessageW(Bar, PBM_GETRANGE, FALSE, 0) != ExtractedEntries)
        Die("the bar's range is not the entry count");
    const double Start = Now();
    RunHandler([&](TObject*) { ExtractEntry(Pak, 1, Form1->List1->Item(0), Dest, *Form1->p1); }, nullptr);
    Pump();
    const double Took = Now() - Start;
    // Passing needs both the full size on disk and the bar back at 0.
    if (SizeOf(Dest) != BigSize || Form1->p1->Position() != 0)
        Die("the extraction did not copy the whole entry");
    PrintMs(Took);
    // Skips App's destructor, and need not flush stdio, so the figure must already be flushed by
    // PrintMs.
    std::_Exit(0);
}

int Copy(char** Argv)
{
    const std::string Pak = Argv[2], Dest = Argv[3];
    std::vector<char> Buffer(Piece);
    const double Start = Now();
    {
        TFile From(Pak, GENERIC_READ, OPEN_EXISTING);
        TFile To(Dest, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
        // Without a high part the distance is a signed 32-bit value, so BigAt has to stay below 2
        // GiB.
        SetFilePointer(From.Handle(), static_cast<LONG>(BigAt), nullptr, FILE_BEGIN);
        for (std::int32_t Left = BigSize; Left > 0;) {
            const DWORD Count = std::min<DWORD>(Piece, static_cast<DWORD>(Left));
            ReadExactly(From.Handle(), Buffer.data(), Count);
            To.Put(Buffer.data(), Count);
            Left -= static_cast<std::int32_t>(Count);
        }
    }
    // The inner block has closed both files by now, so closing them is part of the time.
    const double Took = Now() - Start;
    if (SizeOf(Dest) != BigSize)
        Die("the copy is short");
    PrintMs(Took);
    return 0;
}
