/*
 * Gives the child modes their clock, their printed result, a settled main window and checked file
 * calls. OpenWindow has to come before ListInWindow, which works on the global Form1 created
 * there. Failed opens, reads and writes go to Die, which ends the process, so callers carry on
 * without checking; SizeOf instead reports failure as -1.
 */
#include "Harness.h"

#include "Listing.h"
#include "MessagePump.h"
#include "RunHandler.h"
#include "Unit1.h"

#include <cstdio>
#include <cstdlib>

[[noreturn]] void Die(const std::string& What)
{
    std::fprintf(stderr, "wine bench: %s (system error %lu)\n", What.c_str(), GetLastError());
    std::exit(1);
}

double Now()
{
    // The tick frequency is fetched on the first call only and reused after that.
    static const double Frequency = [] {
        LARGE_INTEGER Ticks{};
        QueryPerformanceFrequency(&Ticks);
        return static_cast<double>(Ticks.QuadPart);
    }();
    LARGE_INTEGER Ticks{};
    QueryPerformanceCounter(&Ticks);
    return static_cast<double>(Ticks.QuadPart) / Frequency;
}

void PrintMs(double Seconds)
{
    std::printf("%.3f\n", Seconds * 1e3);
    std::fflush(stdout);
}

std::unique_ptr<TApplication> OpenWindow(int& Argc, char** Argv)
{
    auto App = std::make_unique<TApplication>(Argc, Argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    // Twenty turns of 10 ms let messages that arrive late, such as first paints, be handled before
    // a measurement.
    for (int i = 0; i < 20; ++i) {
        Pump();
        Sleep(10);
    }
    // The caller has to keep this pointer for as long as it uses the window.
    return App;
}

void ListInWindow(const std::string& Pak)
{
    RunHandler(
        [&](TObject*) {
            PakFileName = Pak;
            ListArchive(Pak, *Form1->List1, *Form1->GroupBox1, *Form1->p1);
        },
        nullptr);
}

TFile::TFile(const std::string& Path, DWORD Access, DWORD Disposition)
    : Handle_(CreateFileA(Path.c_str(), Access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, Disposition,
                          FILE_ATTRIBUTE_NORMAL, nullptr))
{
    if (Handle_ == INVALID_HANDLE_VALUE)
        Die("cannot open " + Path);
}

void TFile::Put(const void* Bytes, std::size_t Size)
{
    DWORD Put = 0;
    // A partial write counts as a failure too.
    if (!WriteFile(Handle_, Bytes, static_cast<DWORD>(Size), &Put, nullptr) || Put != Size)
        Die("cannot write");
}

void ReadExactly(HANDLE File, void* Into, DWORD Count)
{
    DWORD Got = 0;
    if (!ReadFile(File, Into, Count, &Got, nullptr) || Got != Count)
        Die("short read");
}

long long SizeOf(const std::string& Path)
{
    WIN32_FILE_ATTRIBUTE_DATA Data{};
    if (!GetFileAttributesExA(Path.c_str(), GetFileExInfoStandard, &Data))
        return -1;
    // Widened before the shift so the high half survives: high 1 and low 0 give 4294967296.
    return static_cast<long long>(Data.nFileSizeHigh) << 32 | Data.nFileSizeLow;
}
