#pragma once
// What this process holds and which system calls it made, and child processes to run a test's
// body in: unprivileged, or under a limit on memory or file size. POSIX only.
#include <functional>
#include <initializer_list>
#include <string>

// The number of descriptors this process has open.
int OpenDescriptors();
// The read and write system calls this thread has made so far.
struct TCallCount {
    long Reads = 0;
    long Writes = 0;
};
TCallCount CallsSoFar();
// The calls made since Before was taken, not counting the taking.
TCallCount CallsSince(const TCallCount& Before);

// The first of Programs that is neither a path to an executable nor found on PATH; empty when
// every one is there. A test that needs an outside program skips with it.
std::string MissingProgram(std::initializer_list<std::string> Programs);

// Runs Body in a child process and returns what it returns, or -1 when it did not exit normally.
int RunInChildProcess(const std::function<int()>& Body);
// Runs Body in a child process as an unprivileged user (root ignores file permissions) and
// returns what it returns, or -1 when the child did not exit normally.
int RunUnprivileged(const std::function<int()>& Body);
// Runs Body in a child process whose address space is limited to Bytes. Sanitizers reserve
// far more address space than that, so there the limit cannot be set: false then.
bool MemoryLimitWorks();
int RunWithMemoryLimit(long Bytes, const std::function<int()>& Body);
// The address space this process holds now (what a limit on it counts).
long AddressSpaceInUse();
// Runs Body in a child process with a file-size limit (SIGXFSZ ignored, so writes come up short).
int RunWithFileSizeLimit(long Bytes, const std::function<int()>& Body);
