// Repeated use of the Windows program's real main window: each round opens an archive through
// the Open command and its file dialog, extracts its first entry to a file, then extracts it to
// a folder that does not exist, which ends in the error box. A stand-in user on a thread of its
// own types the names into the dialogs and presses OK on the box. After each round it prints
// what a leak would show on Windows, sizes in KiB:
//   ROUND n PRIVATE COMMITTED WORKING-SET HANDLES LISTED MRU-KEYS GDI USER HEAP
// PRIVATE, WORKING-SET, HANDLES, GDI and USER are what the system reports for the process;
// COMMITTED is its committed private pages, walking its address space; LISTED its handles in the
// system's table of every process's handles, but for MRU-KEYS, the registry keys of the file
// dialog's last visited folders, which Wine 8's own dialog opens on every accepted dialog and
// never closes (a bare GetOpenFileName loop shows the same); HEAP the bytes in use in its heaps.
//
// At the end it compares round 10 with the last round, a line a figure, and exits 1 when a round
// went wrong or a figure moved beyond its budget: the sizes within 2 MiB, the handles and the
// GDI and USER objects the same. A figure that is 0 in every round is one the system does not
// report (Wine 8 reports no private bytes, handle count, GDI or USER objects): shown, not judged.
//
//   win32_memory_rounds [ROUNDS]   (100 unless given; at least 11)
#include "Application.h"
#include "MessagePump.h"
#include "Native.h"
#include "PakBuilder.h"
#include "Scratch.h"
#include "Unit1.h"
#include "User.h"

#include <windows.h>

#include <psapi.h>
#include <winternl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum EFigure { Private, Committed, WorkingSet, Handles, Listed, MruKeys, GdiObjects, UserObjects, Heap, FigureCount };

struct TFigureRule {
    const char* Name;
    const char* Unit;
    long long Budget; // the most it may move between round 10 and the last; -1: not judged
};

constexpr std::array<TFigureRule, FigureCount> Rules{{
    {"private bytes", "KiB", 2048},
    {"private committed", "KiB", 2048},
    {"working set", "KiB", 2048},
    {"handles", "", 0},
    {"handles listed", "", 0},
    {"dialog MRU keys", "", -1},
    {"GDI objects", "", 0},
    {"USER objects", "", 0},
    {"heap in use", "KiB", -1},
}};

using TFigures = std::array<long long, FigureCount>;

long long PrivateCommittedKiB()
{
    unsigned long long Bytes = 0;
    MEMORY_BASIC_INFORMATION Region{};
    for (auto* At = static_cast<const char*>(nullptr); VirtualQuery(At, &Region, sizeof Region) == sizeof Region;) {
        if (Region.State == MEM_COMMIT && Region.Type == MEM_PRIVATE)
            Bytes += Region.RegionSize;
        const char* Next = static_cast<const char*>(Region.BaseAddress) + Region.RegionSize;
        if (Next <= At)
            break;
        At = Next;
    }
    return static_cast<long long>(Bytes / 1024);
}

long long HeapInUseKiB()
{
    std::vector<HANDLE> Heaps(GetProcessHeaps(0, nullptr) + 8);
    const DWORD Count = std::min<DWORD>(GetProcessHeaps(static_cast<DWORD>(Heaps.size()), Heaps.data()),
                                        static_cast<DWORD>(Heaps.size()));
    unsigned long long Busy = 0;
    for (DWORD k = 0; k < Count; ++k) {
        if (!HeapLock(Heaps[k]))
            continue;
        PROCESS_HEAP_ENTRY Entry{};
        while (HeapWalk(Heaps[k], &Entry))
            if (Entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                Busy += Entry.cbData;
        HeapUnlock(Heaps[k]);
    }
    return static_cast<long long>(Busy / 1024);
}

std::wstring ObjectText(HANDLE Object, OBJECT_INFORMATION_CLASS What)
{
    alignas(8) unsigned char Info[2048] = {};
    ULONG Length = 0;
    if (NtQueryObject(Object, What, Info, sizeof Info - 2, &Length) < 0)
        return {};
    UNICODE_STRING Text{};
    std::memcpy(&Text, Info, sizeof Text);
    return Text.Buffer ? std::wstring(Text.Buffer, Text.Length / sizeof(wchar_t)) : std::wstring();
}

bool IsDialogMruKey(HANDLE Object)
{
    constexpr std::wstring_view Tail = L"\\ComDlg32\\LastVisitedMRU";
    // Only keys are asked their names: asking a synchronous pipe's can block.
    if (ObjectText(Object, ObjectTypeInformation) != L"Key")
        return false;
    const std::wstring Name = ObjectText(Object, ObjectNameInformation);
    return Name.size() >= Tail.size() && Name.compare(Name.size() - Tail.size(), Tail.size(), Tail) == 0;
}

// This process's entries in the system's table of every process's handles: the dialog's MRU keys
// and the others.
void CountListedHandles(TFigures& Into)
{
    std::vector<unsigned char> Table(1 << 20);
    constexpr NTSTATUS TooSmall = static_cast<NTSTATUS>(0xC0000004L);
    NTSTATUS Status = 0;
    for (;;) {
        ULONG Needed = 0;
        Status =
            NtQuerySystemInformation(SystemHandleInformation, Table.data(), static_cast<ULONG>(Table.size()), &Needed);
        if (Status != TooSmall || Table.size() >= (1u << 28))
            break;
        Table.resize(std::max<std::size_t>(Table.size() * 2, Needed));
    }
    if (Status < 0)
        return;
    ULONG Count = 0;
    std::memcpy(&Count, Table.data(), sizeof Count);
    const std::size_t At = offsetof(SYSTEM_HANDLE_INFORMATION, Handle);
    Count = std::min<ULONG>(Count, static_cast<ULONG>((Table.size() - At) / sizeof(SYSTEM_HANDLE_ENTRY)));
    for (ULONG k = 0; k < Count; ++k) {
        SYSTEM_HANDLE_ENTRY Entry{};
        std::memcpy(&Entry, Table.data() + At + k * sizeof Entry, sizeof Entry);
        if (Entry.OwnerPid != GetCurrentProcessId())
            continue;
        const auto Object = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(Entry.HandleValue));
        ++Into[IsDialogMruKey(Object) ? MruKeys : Listed];
    }
}

TFigures Measure()
{
    HANDLE Self = GetCurrentProcess();
    PROCESS_MEMORY_COUNTERS_EX Memory{};
    Memory.cb = sizeof Memory;
    K32GetProcessMemoryInfo(Self, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&Memory), sizeof Memory);
    DWORD HandleCount = 0;
    GetProcessHandleCount(Self, &HandleCount);
    TFigures Now{};
    Now[Private] = static_cast<long long>(Memory.PrivateUsage / 1024);
    Now[Committed] = PrivateCommittedKiB();
    Now[WorkingSet] = static_cast<long long>(Memory.WorkingSetSize / 1024);
    Now[Handles] = HandleCount;
    CountListedHandles(Now);
    Now[GdiObjects] = GetGuiResources(Self, GR_GDIOBJECTS);
    Now[UserObjects] = GetGuiResources(Self, GR_USEROBJECTS);
    Now[Heap] = HeapInUseKiB();
    return Now;
}

// The item's command reaches the window through the queue, as from the menu bar, and its handler
// runs to its end, dialogs and boxes included, inside the pump.
void Choose(const TMenuItem& Item)
{
    PostMessageW(TNativeAccess::Window(*Form1), WM_COMMAND, TNativeAccess::Item(Item).Command, 0);
    Pump();
}

// One round; what went wrong, or nothing.
std::string Round(const TScratchDir& Dir, const std::string& Archive, const std::string& Entry)
{
    const std::string Out = Dir / "out.bin";
    std::remove(Out.c_str());
    TUser User;
    User.WillType(Archive);
    User.WillType(Out);
    User.WillType(Dir / "no such folder/out.bin");
    Choose(*Form1->OpenPakFile1);
    if (Form1->List1->Count() != 3 || Form1->GroupBox1->Caption() != Archive)
        return "the archive was not listed under its path";
    Form1->List1->SetItemIndex(0);
    Choose(*Form1->ExtractSelectedFile1);
    if (!FileExists(Out) || ReadFile(Out) != Entry)
        return "the first entry was not extracted";
    Choose(*Form1->ExtractSelectedFile1);
    if (User.Texts() != std::vector<std::string>{"Invalid filename."})
        return "the boxes shown were not the one error box (" + std::to_string(User.Texts().size()) + " boxes)";
    if (User.Dialogs().size() != 3 || User.UnexpectedDialogs() != 0)
        return "the file dialogs were not the three expected";
    return {};
}

} // namespace

int main(int Argc, char** Argv)
{
    // Under Wine the output is a pipe, which the C library would fill before passing anything on.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int Rounds = Argc > 1 ? std::atoi(Argv[1]) : 100;
    if (Rounds < 11) {
        std::fprintf(stderr, "usage: win32_memory_rounds [ROUNDS], at least 11 rounds\n");
        return 2;
    }
    TScratchDir Dir;
    TTestPak Pak;
    Pak.Entries = {{"maps/start.bsp", std::string(200000, 'a')},
                   {"progs/player.mdl", std::string(3000, 'b')},
                   {"sound/misc/null.wav", std::string(40, 'c')}};
    const std::string Archive = Dir / "sample.pak";
    WriteFile(Archive, Pak.Bytes());

    int One = 1;
    char* Name[] = {Argv[0], nullptr};
    TApplication App(One, Name);
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    for (int k = 0; k < 20; ++k) {
        Pump();
        Sleep(10);
    }

    int Failed = 0;
    TFigures At10{}, Last{};
    std::array<bool, FigureCount> Reported{};
    for (int R = 1; R <= Rounds; ++R) {
        const std::string Wrong = Round(Dir, Archive, Pak.Entries[0].Data);
        if (!Wrong.empty()) {
            ++Failed;
            std::fprintf(stderr, "round %d: %s\n", R, Wrong.c_str());
        }
        Last = Measure();
        if (R == 10)
            At10 = Last;
        std::printf("ROUND %d", R);
        for (std::size_t k = 0; k < FigureCount; ++k) {
            std::printf(" %lld", Last[k]);
            Reported[k] = Reported[k] || Last[k] != 0;
        }
        std::printf("\n");
    }

    bool Missed = Failed != 0;
    std::printf("FAILED_ROUNDS %d\n", Failed);
    for (std::size_t k = 0; k < FigureCount; ++k) {
        const TFigureRule& Rule = Rules[k];
        const long long Moved = Last[k] - At10[k];
        const char* Verdict = "pass";
        if (!Reported[k])
            Verdict = "not reported here (0 in every round), not judged";
        else if (Rule.Budget < 0)
            Verdict = "not judged";
        else if (Moved > Rule.Budget || Moved < -Rule.Budget) {
            Verdict = "MISS";
            Missed = true;
        }
        std::printf("%-17s round 10 %8lld %-3s round %d %8lld %-3s difference %+6lld %-3s %s\n", Rule.Name, At10[k],
                    Rule.Unit, Rounds, Last[k], Rule.Unit, Moved, Rule.Unit, Verdict);
    }
    Form1->Close();
    return Missed ? 1 : 0;
}
