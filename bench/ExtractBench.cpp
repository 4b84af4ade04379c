// 1: extracting 1 GiB with the bar moving against dd bs=65536, both as whole processes net of
// the same 1 KiB copy, so that starting a process cancels out.
#include "Archives.h"
#include "Extraction.h"
#include "Harness.h"
#include "Measurements.h"
#include "Native.h"
#include "RunHandler.h"
#include "Unit1.h"
#include "Window.h"

#include <cmath>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The two flags make skip and count mean bytes instead of blocks. The entry starts at 1048588,
// which is no multiple of 65536, yet dd can still copy it in blocks of 64 KiB.
TRun RunDd(const std::string& Pak, std::int64_t Skip, std::int64_t Count, const std::string& Out)
{
    return Spawn({"dd", "if=" + Pak, "of=" + Out, "bs=65536", "iflag=skip_bytes,count_bytes",
                  "skip=" + std::to_string(Skip), "count=" + std::to_string(Count), "status=none"});
}
} // namespace

// What the Open command leaves (the window, the archive listed), then the entry at Position
// copied to Dest through the window's bar.
int ExtractChild(int& Argc, char** Argv)
{
    ::alarm(300);
    // Argv[1] is the mode's name, so the arguments stand in the order in which BenchExtract passes
    // them to RunChild.
    const std::string Pak = Argv[2], Dest = Argv[4];
    const int Position = std::atoi(Argv[3]);
    auto App = OpenWindow(Argc, Argv);
    // The listing has to come first: the extraction below takes the entry's name from the row it
    // leaves in List1.
    RunHandler([&](TObject*) { ListInWindow(Pak); }, nullptr);
    Settle();
    // Made after the listing has settled, so that its paints are not counted with the
    // extraction's.
    TPaintCount Bar(TNativeAccess::Widget(*Form1->p1));
    TChildReport Report;
    Report.PeakBefore = PeakRssKb();
    // Positions count from 1 and rows from 0, so position 1 goes with Item(0).
    RunHandler([&](TObject*) { ExtractEntry(Pak, Position, Form1->List1->Item(Position - 1), Dest, *Form1->p1); },
               nullptr);
    Report.PeakAfter = PeakRssKb();
    Report.BarPaints = Bar.Paints;
    struct stat Info {};
    // A destination that cannot be looked up is reported as -1, which matches neither expected
    // size and so stops the parent.
    Report.Size = ::stat(Dest.c_str(), &Info) == 0 ? static_cast<long long>(Info.st_size) : -1;
    SendReport(Report);
    return 0;
}

// Every round runs four processes, a large and a small copy for each side, and keeps the
// differences. Returns 1 when a budget was missed and 0 otherwise; a wrong copy ends the program
// through Die instead.
int BenchExtract(const std::string& Dir, int Rounds)
{
    Starting("extract 1 GiB with the bar moving, against dd (" + std::to_string(Rounds) + " rounds, " + PlatformName() +
             ")");
    const std::string Pak = Dir + "/extract.pak", Ours = Dir + "/out-vostrel.bin", Theirs = Dir + "/out-dd.bin";
    WarmRead(Pak);

    struct TSide {
        std::vector<double> Wall, Cpu;
    } Vostrel, Dd;
    std::vector<double> WallRatio, CpuRatio, BigPeak, SmallPeak, BarPaints;
    // The bytes are compared in the first round only, as that means reading 1 GiB from two files;
    // the child's reported size is checked in every run.
    bool Checked = false;
    // Each side starts with nothing of the other's copy still waiting to be written back.
    const auto Ours1 = [&](int Position, TRun& Run) {
        ::sync();
        const TChildReport Report = RunChild({"extract-child", Pak, std::to_string(Position), Ours}, &Run);
        if (Report.Size != (Position == 1 ? BigSize : SmallSize))
            Die("the extract child wrote " + std::to_string(Report.Size) + " bytes");
        (Position == 1 ? BigPeak : SmallPeak).push_back(double(Report.PeakAfter));
        // Only the large copy's paints are kept; the small one is there for the subtraction and
        // for its peak.
        if (Position == 1)
            BarPaints.push_back(Report.BarPaints);
        if (Position == 1 && !Checked && !SameBytes(Ours, Pak, BigAt, BigSize))
            Die("the extracted entry differs from the archive's bytes");
        ::unlink(Ours.c_str());
    };
    const auto Dd1 = [&](bool Big, TRun& Run) {
        ::sync();
        // The small copy starts where entry 1's data ends, at 1074790412, the very bytes our side
        // extracts as entry 2.
        Run = RunDd(Pak, Big ? BigAt : BigAt + BigSize, Big ? BigSize : SmallSize, Theirs);
        if (!Run.Succeeded())
            Die("dd failed: " + Run.Err);
        if (Big && !Checked && !SameBytes(Theirs, Pak, BigAt, BigSize))
            Die("dd's copy differs from the archive's bytes");
        ::unlink(Theirs.c_str());
    };
    for (int Round = 0; Round < Rounds; ++Round) {
        TRun OurBig, OurSmall, DdBig, DdSmall;
        // Which side goes first swaps every round, so a drift of the machine favours neither.
        if (Round % 2 == 0) {
            // The comma operator runs these strictly from left to right, each copy finished and
            // deleted before the next begins.
            Ours1(1, OurBig), Ours1(2, OurSmall), Dd1(true, DdBig), Dd1(false, DdSmall);
        } else {
            Dd1(true, DdBig), Dd1(false, DdSmall), Ours1(1, OurBig), Ours1(2, OurSmall);
        }
        // Set after both sides have run, so that each of them has had its bytes compared.
        Checked = true;
        // With 1.25 s for the large copy and 0.05 s for the small one, 1.20 s is left for the
        // copying itself.
        Vostrel.Wall.push_back(OurBig.Wall - OurSmall.Wall);
        Vostrel.Cpu.push_back(OurBig.Cpu - OurSmall.Cpu);
        Dd.Wall.push_back(DdBig.Wall - DdSmall.Wall);
        Dd.Cpu.push_back(DdBig.Cpu - DdSmall.Cpu);
        WallRatio.push_back(Vostrel.Wall.back() / Dd.Wall.back());
        CpuRatio.push_back(Vostrel.Cpu.back() / Dd.Cpu.back());
    }
    // The median of the rounds' own ratios, not the ratio of the two medians shown beside it: each
    // ratio pairs runs made close together, so the table's figures need not divide to exactly this
    // value.
    const double Wall = Median(WallRatio), Cpu = Median(CpuRatio);
    const double Difference = Median(BigPeak) - Median(SmallPeak);
    bool Missed = Row("1", "extract 1 GiB, bar moving (16,384 entries): wall", Ms(Median(Vostrel.Wall)),
                      "dd " + Ms(Median(Dd.Wall)), Ratio(Wall), "<= 1.03x", Wall <= 1.03);
    // Row stands to the left of || so that it is called, and its line printed, even after an
    // earlier miss; the other way round the line would be dropped.
    Missed = Row("1", "the same: CPU user+sys", Ms(Median(Vostrel.Cpu)), "dd " + Ms(Median(Dd.Cpu)), Ratio(Cpu),
                 "<= 1.05x", Cpu <= 1.05) ||
             Missed;
    // Peaks are in KiB, so 1024 is the 1 MiB allowed, in either direction.
    Missed = Row("1", "peak RSS extracting 1 GiB vs 1 KiB", Mib(Median(BigPeak)), Mib(Median(SmallPeak)),
                 Fmt("%+.0f KiB", Difference), "same within 1 MiB", std::abs(Difference) <= 1024) ||
             Missed;
    InfoRow("1", "the bar's paints during the 1 GiB copy", Fmt("%.0f", Median(BarPaints)), "16,384 steps", "-");
    Raw("1 wall ratio per round", WallRatio, "%.4f");
    Raw("1 cpu ratio per round", CpuRatio, "%.4f");
    Raw("1 vostrel 1 GiB - 1 KiB wall s", Vostrel.Wall, "%.4f");
    Raw("1 dd 1 GiB - 1 KiB wall s", Dd.Wall, "%.4f");
    Raw("1 peak kB, 1 GiB entry", BigPeak, "%.0f");
    Raw("1 peak kB, 1 KiB entry", SmallPeak, "%.0f");
    Raw("1 bar paints, 1 GiB entry", BarPaints, "%.0f");
    return Missed ? 1 : 0;
}
