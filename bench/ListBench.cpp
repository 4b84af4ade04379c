// 2: the first listing in a freshly started window process, timed until the rows are on the
// screen, against a fresh process making the same reads bare.
#include "Archives.h"
#include "Harness.h"
#include "Measurements.h"
#include "Native.h"
#include "RunHandler.h"
#include "Unit1.h"
#include "Window.h"

#include <QAbstractItemView>
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

// Three reads per entry (56, 4, 4 bytes), each at its position as the strict files read: in a
// process with threads a read that moves the file's own position takes a lock on it each time.
// Timed in a process of one thread, or (with "in-window") in the main window's process, where the
// toolkit's threads make every system call dearer whatever the program does.
int BareChild(int& Argc, char** Argv)
{
    ::alarm(300);
    const std::string Pak = Argv[2];
    const std::int32_t Count = std::atoi(Argv[3]);
    std::unique_ptr<TApplication> App;
    if (Argc == 5 && std::string(Argv[4]) == "in-window")
        App = OpenWindow(Argc, Argv);
    TChildReport Report;
    const double Wall0 = Now(), Cpu0 = CpuNow();
    const int Fd = ::open(Pak.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
        Die("cannot open " + Pak + SystemError());
    char Name[56];
    char Offset[4];
    char Size[4];
    for (off_t At = DirectoryOffset(Count), End = At + off_t{64} * Count; At < End; At += 64)
        if (::pread(Fd, Name, 56, At) != 56 || ::pread(Fd, Offset, 4, At + 56) != 4 ||
            ::pread(Fd, Size, 4, At + 60) != 4)
            Die("short read in " + Pak);
    ::close(Fd);
    Report.Wall = Now() - Wall0;
    Report.Cpu = CpuNow() - Cpu0;
    Report.Rows = Count;
    SendReport(Report);
    std::_Exit(0);
}

// The main window shown and settled, then the first Open's listing of the archive (the frame's
// caption changes to its path) through the application's handler runner, timed until the list
// has painted its rows and the window system has drawn them.
int ListChild(int& Argc, char** Argv)
{
    ::alarm(300);
    const std::string Pak = Argv[2];
    const std::int32_t Count = std::atoi(Argv[3]);
    auto App = OpenWindow(Argc, Argv);
    auto* List = static_cast<QAbstractItemView*>(TNativeAccess::Widget(*Form1->List1));
    TPaintCount Rows(List->viewport());
    TPaintCount Bar(TNativeAccess::Widget(*Form1->p1));
    const std::string CaptionBefore = Form1->GroupBox1->Caption();
    TChildReport Report;
    Report.PeakBefore = PeakRssKb();

    const double Wall0 = Now(), Cpu0 = CpuNow();
    RunHandler([&](TObject*) { ListInWindow(Pak); }, nullptr);
    Report.ListPaints = Rows.Paints;
    Report.BarPaints = Bar.Paints;
    while (List->model()->rowCount() != Count || Rows.Paints == Report.ListPaints)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QGuiApplication::sync();
    Report.Wall = Now() - Wall0;
    Report.Cpu = CpuNow() - Cpu0;

    Report.PeakAfter = PeakRssKb();
    Report.Rows = Form1->List1->Count();
    Report.Max = Form1->p1->Max();
    if (Report.Rows != Count || Form1->GroupBox1->Caption() == CaptionBefore)
        Die("the listing did not show " + std::to_string(Count) + " rows under a new caption");
    for (const std::int32_t k : {0, 1, 3, 9, Count - 1})
        if (Form1->List1->Item(k) != ListedName(k))
            Die("row " + std::to_string(k) + " is " + Form1->List1->Item(k));
    Report.Outcome = "listed";
    SendReport(Report);
    std::_Exit(0); // the teardown is no part of the figure
}

int ListOnce(int& Argc, char** Argv)
{
    auto App = OpenWindow(Argc, Argv);
    RunHandler([&](TObject*) { ListInWindow(Argv[2]); }, nullptr);
    Settle();
    std::printf("%d rows\n", Form1->List1->Count());
    return 0;
}

namespace {

std::string Entries(std::int32_t Count)
{
    return Count == 10000 ? "10,000" : Count == 100000 ? "100,000" : "1,000,000";
}

double Budget(std::int32_t Count)
{
    return Count <= 10000 ? 1.5 : Count <= 100000 ? 1.2 : 1.15;
}
} // namespace

int BenchList(const std::string& Dir, int Rounds)
{
    bool Missed = false;
    std::vector<double> Growth; // the median growth of the peak during each size's listing, bytes
    for (const std::int32_t Count : ListedCounts) {
        Starting("first listing of " + Entries(Count) + " entries, against the bare reads (" + std::to_string(Rounds) +
                 " rounds, " + PlatformName() + ")");
        const std::string Pak = Dir + "/list" + std::to_string(Count) + ".pak";
        WarmRead(Pak);
        double NameBytes = 0;
        for (std::int32_t k = 0; k < Count; ++k)
            NameBytes += double(ListedName(k).size());
        NameBytes /= Count;

        std::vector<double> WallRatio, CpuRatio, OurWall, BareWall, Grown, PerRow, Peak, ListPaints, BarPaints;
        std::vector<double> AloneWall, AloneRatio, ThreadTax;
        for (int Round = 0; Round < Rounds; ++Round) {
            TChildReport Ours, Bare, Alone;
            const auto RunOurs = [&] { Ours = RunChild({"list-child", Pak, std::to_string(Count)}); };
            const auto RunBare = [&] {
                Bare = RunChild({"bare-child", Pak, std::to_string(Count), "in-window"});
                Alone = RunChild({"bare-child", Pak, std::to_string(Count)});
            };
            if (Round % 2 == 0) {
                RunOurs();
                RunBare();
            } else {
                RunBare();
                RunOurs();
            }
            OurWall.push_back(Ours.Wall);
            BareWall.push_back(Bare.Wall);
            AloneWall.push_back(Alone.Wall);
            WallRatio.push_back(Ours.Wall / Bare.Wall);
            CpuRatio.push_back(Ours.Cpu / Bare.Cpu);
            AloneRatio.push_back(Ours.Wall / Alone.Wall);
            ThreadTax.push_back(Bare.Wall / Alone.Wall);
            Grown.push_back(double(Ours.PeakAfter - Ours.PeakBefore) * 1024);
            PerRow.push_back(Grown.back() / Count);
            Peak.push_back(double(Ours.PeakAfter));
            ListPaints.push_back(Ours.ListPaints);
            BarPaints.push_back(Ours.BarPaints);
        }
        const double Wall = Median(WallRatio);
        Growth.push_back(Median(Grown));
        Missed = Row("2", "first listing of " + Entries(Count) + " entries, rows painted: wall", Ms(Median(OurWall)),
                     "bare reads in the window " + Ms(Median(BareWall)), Ratio(Wall), Fmt("<= %.2fx", Budget(Count)),
                     Wall <= Budget(Count)) ||
                 Missed;
        InfoRow("2", "the same: CPU", "-", "-", Ratio(Median(CpuRatio)));
        InfoRow("2", "the same against the reads bare in a process of one thread", Ms(Median(OurWall)),
                "bare reads alone " + Ms(Median(AloneWall)), Ratio(Median(AloneRatio)));
        InfoRow("2", "the bare reads themselves: in the window against alone", Ms(Median(BareWall)),
                Ms(Median(AloneWall)), Ratio(Median(ThreadTax)));
        InfoRow("2", "the same: the bar's paints while the handler ran", Fmt("%.0f", Median(BarPaints)),
                Entries(Count) + " steps", "-");
        InfoRow("2", "the same: peak RSS of the child; its growth over the rows", Mib(Median(Peak)), "-",
                Fmt("%.0f B/row", Median(PerRow)) + Fmt(" (name %.0f B)", NameBytes));
        Raw("2 " + Entries(Count) + " wall ratio per round", WallRatio, "%.3f");
        Raw("2 " + Entries(Count) + " listing wall ms", OurWall, "%.2f", 1e3);
        Raw("2 " + Entries(Count) + " bare reads in the window wall ms", BareWall, "%.2f", 1e3);
        Raw("2 " + Entries(Count) + " bare reads alone wall ms", AloneWall, "%.2f", 1e3);
        Raw("2 " + Entries(Count) + " bytes per row", PerRow, "%.1f");
        Raw("2 " + Entries(Count) + " list paints while the handler ran", ListPaints, "%.0f");
        Raw("2 " + Entries(Count) + " bar paints while the handler ran", BarPaints, "%.0f");
    }
    // Per row, what the rows added between the smallest and the largest listing cost: the window's
    // fixed buffers grow as much at every size and so are no cost of a row.
    const std::int32_t Fewest = ListedCounts[0], Most = ListedCounts[std::size(ListedCounts) - 1];
    double AddedNames = 0;
    for (std::int32_t k = Fewest; k < Most; ++k)
        AddedNames += double(ListedName(k).size());
    AddedNames /= Most - Fewest;
    const double PerAddedRow = (Growth.back() - Growth.front()) / (Most - Fewest);
    Missed =
        Row("2",
            "memory per row: the growth from " + Entries(Fewest) + " to " + Entries(Most) + " rows over the rows added",
            Fmt("%.1f B/row", PerAddedRow), Fmt("name %.1f B", AddedNames), "-", "<= 64 B + name",
            PerAddedRow <= 64 + AddedNames) ||
        Missed;
    return Missed ? 1 : 0;
}
