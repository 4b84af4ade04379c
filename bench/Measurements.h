#pragma once
// The measurements, one file each. A measurement runs its rounds in child processes of this
// program, prints its rows and returns 1 when it missed a budget; a child mode prints its
// report and returns 0.
#include <string>

// 1: extracting 1 GiB with the bar moving, against dd.
int BenchExtract(const std::string& Dir, int Rounds);
int ExtractChild(int& Argc, char** Argv);
// 2: the first listing in a fresh process, against the bare reads.
int BenchList(const std::string& Dir, int Rounds);
int ListChild(int& Argc, char** Argv);
int BareChild(int& Argc, char** Argv);
// One listing and nothing else, for the profiler.
int ListOnce(int& Argc, char** Argv);
// 3: a header that claims 33.5 million entries.
int BenchClaims(const std::string& Dir, int Rounds);
int ClaimChild(int& Argc, char** Argv);
// 4: start-up to the main window painted, against an empty main window of the toolkit.
int BenchStartup(const std::string& Program, int Rounds);
int StartupChild(int& Argc, char** Argv);
int EmptyWindowChild(int& Argc, char** Argv);
