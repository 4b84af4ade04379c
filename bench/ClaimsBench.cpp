// 3: a 12-byte file whose header claims 33.5 million entries fails at once, with memory that
// does not depend on the claim, against a header claiming none.
#include "Archives.h"
#include "Exceptions.h"
#include "Harness.h"
#include "Measurements.h"
#include "Unit1.h"
#include "Window.h"

#include <cmath>

#include <unistd.h>

// Runs in a process of its own so that its peak memory reflects this one listing. An Exception
// becomes the outcome text rather than a crash, and rows and Max are read from the window
// afterwards, so the parent sees how far the listing got. The alarm ends a child that hangs for
// 120 seconds.
int ClaimChild(int& Argc, char** Argv)
{
    ::alarm(120);
    // Argv[1] is the mode name, so the path is the second argument that RunChild passed.
    const std::string Pak = Argv[2];
    auto App = OpenWindow(Argc, Argv);
    TChildReport Report;
    Report.PeakBefore = PeakRssKb();
    Report.Outcome = "listed";
    const double Start = Now();
    try {
        ListInWindow(Pak);
    } catch (const Exception& Error) {
        Report.Outcome = Error.Message();
    }
    // Taken after the catch, so the time covers a listing that fails as well as one that
    // completes.
    Report.Wall = Now() - Start;
    Report.PeakAfter = PeakRssKb();
    Report.Rows = Form1->List1->Count();
    Report.Max = Form1->p1->Max();
    SendReport(Report);
    return 0;
}

int BenchClaims(const std::string& Dir, int Rounds)
{
    Starting("a 12-byte file claiming 33.5 million entries (" + std::to_string(Rounds) + " rounds, " + PlatformName() +
             ")");
    std::vector<double> HugeTime, ZeroTime, HugePeak, ZeroPeak, HugeBefore, ZeroBefore;
    std::string HugeOutcome, ZeroOutcome;
    bool HugeFailedRight = true;
    for (int Round = 0; Round < Rounds; ++Round)
        for (const bool Huge : {true, false}) {
            const TChildReport Report = RunChild({"claim-child", Dir + (Huge ? "/claim-huge.pak" : "/claim-zero.pak")});
            const std::string Outcome = Report.Outcome + " (rows " + std::to_string(Report.Rows) + ", bar max " +
                                        std::to_string(Report.Max) + ")";
            if (Huge) {
                // One round with another outcome is enough to fail the row for good, while
                // HugeOutcome keeps just the last round's text.
                HugeFailedRight = HugeFailedRight && Report.Outcome == "Read beyond end of file";
                HugeOutcome = Outcome;
            } else
                ZeroOutcome = Outcome;
            (Huge ? HugeTime : ZeroTime).push_back(Report.Wall);
            (Huge ? HugePeak : ZeroPeak).push_back(double(Report.PeakAfter));
            (Huge ? HugeBefore : ZeroBefore).push_back(double(Report.PeakBefore));
        }
    // Peaks are in KiB, so the limit of 1024 below is 1 MiB, in either direction.
    const double Difference = Median(HugePeak) - Median(ZeroPeak);
    const double Took = Median(HugeTime);
    bool Missed = Row("3", "ListArchive, 12-byte file claiming 33,554,431 entries: time to fail",
                      Fmt("%.3f ms", Took * 1e3), "0-entry claim " + Fmt("%.3f ms", Median(ZeroTime) * 1e3),
                      Ratio(Took / Median(ZeroTime)), "< 0.1 s", Took < 0.1);
    // Row stands before the || because it prints: with Missed first, an earlier miss would
    // short-circuit the call and drop this row.
    Missed =
        Row("3", "the same: peak RSS of the child", Mib(Median(HugePeak)), "0-entry claim " + Mib(Median(ZeroPeak)),
            Fmt("%+.0f KiB", Difference), "flat (within 1 MiB)", std::abs(Difference) <= 1024) ||
        Missed;
    Missed = Row("3", "the same: how it ends", "\"" + HugeOutcome + "\"", "\"" + ZeroOutcome + "\"", "-",
                 "Read beyond end of file", HugeFailedRight) ||
             Missed;
    // Times were collected in seconds; the factor 1e3 prints them in milliseconds.
    Raw("3 huge claim ms", HugeTime, "%.3f", 1e3);
    Raw("3 zero claim ms", ZeroTime, "%.3f", 1e3);
    Raw("3 huge claim peak kB (before listing)", HugeBefore, "%.0f");
    Raw("3 huge claim peak kB (after)", HugePeak, "%.0f");
    Raw("3 zero claim peak kB (before listing)", ZeroBefore, "%.0f");
    Raw("3 zero claim peak kB (after)", ZeroPeak, "%.0f");
    return Missed ? 1 : 0;
}
