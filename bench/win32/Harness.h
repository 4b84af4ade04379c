#pragma once
// The Windows benchmark's harness: the clock, what a child prints, the window as a user finds it,
// and plain Win32 files for the references.
#include "Application.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

// Says what went wrong, with the system's last error, and exits 1.
[[noreturn]] void Die(const std::string& What);
double Now();
// A child's one figure, in milliseconds, on standard output.
void PrintMs(double Seconds);

// The program's main window, shown and settled, as a user finds it before the Open command.
std::unique_ptr<TApplication> OpenWindow(int& Argc, char** Argv);
// The Open command's listing of Pak, run as the menu runs it.
void ListInWindow(const std::string& Pak);

class TFile {
public:
    TFile(const std::string& Path, DWORD Access, DWORD Disposition);
    ~TFile() { CloseHandle(Handle_); }
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;
    HANDLE Handle() const { return Handle_; }
    void Put(const void* Bytes, std::size_t Size);

private:
    HANDLE Handle_;
};

void ReadExactly(HANDLE File, void* Into, DWORD Count);
long long SizeOf(const std::string& Path);
