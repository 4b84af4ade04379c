// The Windows program's timings under Wine, each side in a fresh process of its own, started by
// bench/run-win32.sh, which pairs the sides, takes the medians and judges them:
//   generate DIR            the archives (the test suite's builder for the headers and directories)
//   list PAK COUNT          the main window shown and settled, then the Open command's listing of
//                           PAK through the handler runner: two times, when the handler has
//                           returned with the last row present, and when the list has painted
//   bare PAK COUNT          the same ReadFile calls with nothing else: the floor of the listing
//   extract PAK DEST        PAK listed in the window, then entry 1 copied to DEST with the bar moving
//   copy PAK DEST           entry 1's bytes copied with ReadFile/WriteFile of 64 KiB
// A child prints its times in milliseconds and exits 0, or says what went wrong and exits 1.
#include "Application.h"
#include "Extraction.h"
#include "Listing.h"
#include "MessagePump.h"
#include "Native.h"
#include "Noise.h"
#include "PakBuilder.h"
#include "Unit1.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t BigSize = 1 << 30;
constexpr std::int32_t ExtractionEntries = 16384;
constexpr DWORD Piece = 65536;

[[noreturn]] void Die(const std::string& What)
{
    std::fprintf(stderr, "wine bench: %s (system error %lu)\n", What.c_str(), GetLastError());
    std::exit(1);
}

double Now()
{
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

// Names of the usual shapes and lengths, a tenth of them filling all 56 bytes.
std::string EntryName(std::int32_t Index)
{
    char Text[96];
    switch (Index % 10) {
    case 9:
        std::snprintf(Text, sizeof Text, "progs/generated/very/deep/folder/for/names/%013d", static_cast<int>(Index));
        break;
    case 2:
    case 6:
        std::snprintf(Text, sizeof Text, "sound/ambience/drip%06d.wav", static_cast<int>(Index));
        break;
    case 4:
        std::snprintf(Text, sizeof Text, "maps/e%dm%d/part%06d.bsp", static_cast<int>(Index % 4 + 1),
                      static_cast<int>(Index % 8 + 1), static_cast<int>(Index));
        break;
    default:
        std::snprintf(Text, sizeof Text, "textures/wall%06d.wal", static_cast<int>(Index));
        break;
    }
    return std::string(Text).substr(0, 56);
}

class TFile {
public:
    TFile(const std::string& Path, DWORD Access, DWORD Disposition)
        : Handle_(CreateFileA(Path.c_str(), Access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, Disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr))
    {
        if (Handle_ == INVALID_HANDLE_VALUE)
            Die("cannot open " + Path);
    }
    ~TFile() { CloseHandle(Handle_); }
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;
    HANDLE Handle() const { return Handle_; }
    void Put(const void* Bytes, std::size_t Size)
    {
        DWORD Put = 0;
        if (!WriteFile(Handle_, Bytes, static_cast<DWORD>(Size), &Put, nullptr) || Put != Size)
            Die("cannot write");
    }

private:
    HANDLE Handle_;
};

void WriteListed(const std::string& Path, std::int32_t Count)
{
    TTestPak Pak;
    for (std::int32_t k = 0; k < Count; ++k)
        Pak.Entries.push_back({EntryName(k), std::string(8, 'Z')});
    const std::string Bytes = Pak.Bytes();
    TFile(Path, GENERIC_WRITE, CREATE_ALWAYS).Put(Bytes.data(), Bytes.size());
}

// The directory first; entry 1 holds 1 GiB after it, the others share 1 KiB after that. The bar's
// Max is the entry count, so one step a piece takes it across the whole bar during the copy.
void WriteExtraction(const std::string& Path)
{
    TTestPak Pak;
    Pak.DirOffset = 12;
    const std::int32_t DataAt = 12 + ExtractionEntries * 64;
    for (std::int32_t k = 0; k < ExtractionEntries; ++k) {
        TTestEntry Entry{EntryName(k), ""};
        Entry.DataOffset = k == 0 ? DataAt : DataAt + BigSize;
        Entry.DataSize = k == 0 ? BigSize : 1024;
        Pak.Entries.push_back(Entry);
    }
    TFile Out(Path, GENERIC_WRITE, CREATE_ALWAYS);
    const std::string Head = Pak.Bytes();
    Out.Put(Head.data(), Head.size());
    std::vector<std::uint32_t> Chunk(1 << 18);
    std::uint32_t State = 0x2545F491u;
    for (std::int32_t Written = 0; Written < BigSize; Written += 1 << 20) {
        FillWithNoise(Chunk, State);
        Out.Put(Chunk.data(), 1 << 20);
    }
    Out.Put(Chunk.data(), 1024);
}

// The program's main window, shown and settled, as a user finds it before the Open command.
std::unique_ptr<TApplication> OpenWindow(int& Argc, char** Argv)
{
    auto App = std::make_unique<TApplication>(Argc, Argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    for (int i = 0; i < 20; ++i) {
        Pump();
        Sleep(10);
    }
    return App;
}

void ListInWindow(const std::string& Pak)
{
    Application->Dispatch(
        [&](TObject*) {
            PakFileName = Pak;
            ListArchive(Pak, *Form1->List1, *Form1->GroupBox1, *Form1->p1);
        },
        nullptr);
}

int List(int& Argc, char** Argv)
{
    const std::string Pak = Argv[2];
    const int Count = std::atoi(Argv[3]);
    auto App = OpenWindow(Argc, Argv);
    HWND List = TNativeAccess::Window(*Form1->List1);
    const double Start = Now();
    ListInWindow(Pak);
    const double Present = Now() - Start;
    // Once the queue is empty the held rows have been shown and the list has painted them.
    Pump();
    const double Took = Now() - Start;
    RECT Pending{};
    if (GetUpdateRect(List, &Pending, FALSE))
        Die("the list still had to paint");
    if (SendMessageW(List, LB_GETCOUNT, 0, 0) != Count || Form1->GroupBox1->Caption() != Pak)
        Die("the listing did not show " + std::to_string(Count) + " rows under the archive's path");
    for (const int k : {0, 1, 9, Count - 1})
        if (Form1->List1->Item(k) != EntryName(k))
            Die("row " + std::to_string(k) + " is " + Form1->List1->Item(k));
    std::printf("%.3f %.3f\n", Present * 1e3, Took * 1e3);
    std::fflush(stdout);
    std::_Exit(0); // the teardown is no part of the figure
}

void ReadExactly(HANDLE File, void* Into, DWORD Count)
{
    DWORD Got = 0;
    if (!ReadFile(File, Into, Count, &Got, nullptr) || Got != Count)
        Die("short read");
}

int Bare(char** Argv)
{
    const std::string Pak = Argv[2];
    const double Start = Now();
    HANDLE File = CreateFileA(Pak.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (File == INVALID_HANDLE_VALUE)
        Die("cannot open " + Pak);
    char Signature[4];
    std::int32_t DirOffset = 0, DirLength = 0;
    ReadExactly(File, Signature, 4);
    ReadExactly(File, &DirOffset, 4);
    ReadExactly(File, &DirLength, 4);
    SetFilePointer(File, DirOffset, nullptr, FILE_BEGIN);
    char Name[56];
    std::int32_t Offset = 0, Size = 0;
    std::int32_t Listed = 0;
    for (std::int32_t k = 0; k < DirLength / 64; ++k, ++Listed) {
        ReadExactly(File, Name, 56);
        ReadExactly(File, &Offset, 4);
        ReadExactly(File, &Size, 4);
    }
    CloseHandle(File);
    const double Took = Now() - Start;
    if (Listed != std::atoi(Argv[3]))
        Die("the directory held " + std::to_string(Listed) + " entries");
    PrintMs(Took);
    return 0;
}

long long SizeOf(const std::string& Path)
{
    WIN32_FILE_ATTRIBUTE_DATA Data{};
    if (!GetFileAttributesExA(Path.c_str(), GetFileExInfoStandard, &Data))
        return -1;
    return static_cast<long long>(Data.nFileSizeHigh) << 32 | Data.nFileSizeLow;
}

int Extract(int& Argc, char** Argv)
{
    const std::string Pak = Argv[2], Dest = Argv[3];
    auto App = OpenWindow(Argc, Argv);
    ListInWindow(Pak);
    Pump();
    HWND Bar = TNativeAccess::Window(*Form1->p1);
    if (SendMessageW(Bar, PBM_GETRANGE, FALSE, 0) != ExtractionEntries)
        Die("the bar's range is not the entry count");
    const double Start = Now();
    Application->Dispatch([&](TObject*) { ExtractEntry(Pak, 1, Form1->List1->Item(0), Dest, *Form1->p1); }, nullptr);
    Pump();
    const double Took = Now() - Start;
    if (SizeOf(Dest) != BigSize || Form1->p1->Position() != 0)
        Die("the extraction did not copy the whole entry");
    PrintMs(Took);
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
        SetFilePointer(From.Handle(), 12 + ExtractionEntries * 64, nullptr, FILE_BEGIN);
        for (std::int32_t Left = BigSize; Left > 0;) {
            const DWORD Count = std::min<DWORD>(Piece, static_cast<DWORD>(Left));
            ReadExactly(From.Handle(), Buffer.data(), Count);
            To.Put(Buffer.data(), Count);
            Left -= static_cast<std::int32_t>(Count);
        }
    }
    const double Took = Now() - Start;
    if (SizeOf(Dest) != BigSize)
        Die("the copy is short");
    PrintMs(Took);
    return 0;
}

} // namespace

int main(int Argc, char** Argv)
{
    const std::string Mode = Argc > 1 ? Argv[1] : "";
    if (Mode == "generate" && Argc == 3) {
        const std::string Dir = Argv[2];
        for (const std::int32_t Count : {10000, 100000})
            WriteListed(Dir + "\\list" + std::to_string(Count) + ".pak", Count);
        WriteExtraction(Dir + "\\extract.pak");
        return 0;
    }
    if (Mode == "list" && Argc == 4)
        return List(Argc, Argv);
    if (Mode == "bare" && Argc == 4)
        return Bare(Argv);
    if (Mode == "extract" && Argc == 4)
        return Extract(Argc, Argv);
    if (Mode == "copy" && Argc == 4)
        return Copy(Argv);
    std::fprintf(stderr, "usage: wine_bench generate DIR | list PAK COUNT | bare PAK COUNT | extract PAK DEST |"
                         " copy PAK DEST\n");
    return 2;
}
