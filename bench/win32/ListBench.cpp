// The first listing in the real window against the bare loop making the same ReadFile calls.
#include "Archives.h"
#include "Harness.h"
#include "Measurements.h"
#include "MessagePump.h"
#include "Native.h"
#include "Unit1.h"

#include <cstdio>
#include <cstdlib>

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
        if (Form1->List1->Item(k) != ListedName(k))
            Die("row " + std::to_string(k) + " is " + Form1->List1->Item(k));
    std::printf("%.3f %.3f\n", Present * 1e3, Took * 1e3);
    std::fflush(stdout);
    std::_Exit(0); // the teardown is no part of the figure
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
