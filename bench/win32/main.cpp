// The Windows program's timings under Wine, each side in a fresh process of its own, started by
// bench/run-win32.sh, which pairs the sides, takes the medians and judges them:
//   generate DIR            the archives, the same as the Linux benchmark's (bench/Archives.cpp)
//   list PAK COUNT          the main window shown and settled, then the Open command's listing of
//                           PAK through the handler runner: two times, when the handler has
//                           returned with the last row present, and when the list has painted
//   same-design PAK COUNT   the cheapest plain Win32 program that shows the same listing: the
//                           same reads, rows into a visible list box held until one paint, the bar
//                           once a display frame, the caption; the listing's reference, timed the
//                           same two ways
//   bare PAK COUNT          the same ReadFile calls with nothing else, for information
//   extract PAK DEST        PAK listed in the window, then entry 1 copied to DEST with the bar moving
//   copy PAK DEST           entry 1's bytes copied with ReadFile/WriteFile of 64 KiB
// A child prints its times in milliseconds and exits 0, or says what went wrong and exits 1.
#include "Archives.h"
#include "Measurements.h"

#include <cstdio>
#include <string>

int main(int Argc, char** Argv)
{
    const std::string Mode = Argc > 1 ? Argv[1] : "";
    if (Mode == "generate" && Argc == 3) {
        // Listings of up to 100,000 entries are measured under Wine.
        Generate(Argv[2], true, ListedCounts[1]);
        return 0;
    }
    if (Mode == "list" && Argc == 4)
        return List(Argc, Argv);
    if (Mode == "bare" && Argc == 4)
        return Bare(Argv);
    if (Mode == "same-design" && Argc == 4)
        return SameDesign(Argv);
    if (Mode == "extract" && Argc == 4)
        return Extract(Argc, Argv);
    if (Mode == "copy" && Argc == 4)
        return Copy(Argv);
    std::fprintf(stderr, "usage: wine_bench generate DIR | list PAK COUNT | same-design PAK COUNT | bare PAK COUNT |"
                         " extract PAK DEST | copy PAK DEST\n");
    return 2;
}
