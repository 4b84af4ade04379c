// Timings of the archive commands in the real window, each against a plain-system reference run
// in alternation with it. The measurements print "ROW" lines (the table run.sh shows) and "RAW"
// lines (each round); the child modes are this program started again by a measurement.
#include "Archives.h"
#include "Harness.h"
#include "Measurements.h"

#include <cstdio>
#include <string>

#include <unistd.h>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: vostrel_bench generate DIR [big] | extract DIR [ROUNDS] | list DIR [ROUNDS]\n"
                         "       | claims DIR [ROUNDS] | startup PROGRAM [ROUNDS] | list-once PAK\n");
    return 2;
}
} // namespace

int main(int Argc, char** Argv)
{
    if (Argc < 2)
        return Usage();
    char Path[4096];
    const ssize_t Length = ::readlink("/proc/self/exe", Path, sizeof Path - 1);
    Self = Length > 0 ? std::string(Path, static_cast<std::size_t>(Length)) : Argv[0];
    const std::string Mode = Argv[1];
    if (Mode == "startup-child")
        return StartupChild(Argc, Argv);
    if (Mode == "empty-window-child" && (Argc == 4 || Argc == 5))
        return EmptyWindowChild(Argc, Argv);
    if (Mode == "extract-child" && Argc == 5)
        return ExtractChild(Argc, Argv);
    if (Mode == "list-child" && Argc == 4)
        return ListChild(Argc, Argv);
    if (Mode == "bare-child" && (Argc == 4 || Argc == 5))
        return BareChild(Argc, Argv);
    if (Mode == "claim-child" && Argc == 3)
        return ClaimChild(Argc, Argv);
    if (Argc < 3)
        return Usage();
    const std::string Arg = Argv[2];
    if (Mode == "generate") {
        Generate(Arg, Argc > 3 && std::string(Argv[3]) == "big");
        return 0;
    }
    if (Mode == "extract")
        return BenchExtract(Arg, RoundsFrom(Argc, Argv, 3));
    if (Mode == "list")
        return BenchList(Arg, RoundsFrom(Argc, Argv, 3));
    if (Mode == "list-once")
        return ListOnce(Argc, Argv);
    if (Mode == "claims")
        return BenchClaims(Arg, RoundsFrom(Argc, Argv, 3));
    if (Mode == "startup")
        return BenchStartup(Arg, RoundsFrom(Argc, Argv, 3));
    return Usage();
}
