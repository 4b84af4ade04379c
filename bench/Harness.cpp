/*
 * Starts child processes, times them and prints the results. RunChild puts Self before the
 * arguments and hands them to Spawn, which drains the child's output before reaping it;
 * ParseReport then rebuilds the TChildReport that the child printed with SendReport. These two
 * must agree on field names and on their number. Measurements reduce their rounds with Median and
 * print them through Row, InfoRow and Raw, which flush after every line. Failures of the harness
 * itself end the program through Die.
 */
#include "Harness.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

// Empty until it is set elsewhere, which must happen before the first RunChild, since it is the
// command that gets started.
std::string Self;

void Die(const std::string& What)
{
    std::fprintf(stderr, "vostrel_bench: %s\n", What.c_str());
    // Status 2 keeps a broken run apart from a missed budget, for which BenchExtract returns 1.
    std::exit(2);
}

// Reads errno when called, so it has to come before any other call that could change it.
std::string SystemError()
{
    return std::string(": ") + std::strerror(errno);
}

namespace {

double Clock(clockid_t Id)
{
    timespec Time{};
    clock_gettime(Id, &Time);
    return double(Time.tv_sec) + double(Time.tv_nsec) * 1e-9;
}

double Seconds(const timeval& Time)
{
    return double(Time.tv_sec) + double(Time.tv_usec) * 1e-6;
}
} // namespace

double Now()
{
    return Clock(CLOCK_MONOTONIC);
}

double CpuNow()
{
    return Clock(CLOCK_PROCESS_CPUTIME_ID);
}

// Sorts its own copy, which leaves the caller's rounds in the order run for Raw to print. {3, 1,
// 2} gives 2, {1, 2, 3, 4} gives 2.5, and no values give 0.
double Median(std::vector<double> Values)
{
    if (Values.empty())
        return 0;
    std::sort(Values.begin(), Values.end());
    const std::size_t Half = Values.size() / 2;
    return Values.size() % 2 ? Values[Half] : (Values[Half - 1] + Values[Half]) / 2;
}

long PeakRssKb()
{
    // The line looks like "VmHWM:   5120 kB"; atol skips the blanks and stops at the unit. Without
    // such a line the result is -1.
    std::ifstream Status("/proc/self/status");
    std::string Line;
    while (std::getline(Status, Line))
        if (Line.rfind("VmHWM:", 0) == 0)
            return std::atol(Line.c_str() + 6);
    return -1;
}

// ---- the child's report --------------------------------------------------------------------

void SendReport(const TChildReport& Report)
{
    // One field per line, the name ending at the first space. A new field needs a branch in
    // ParseReport and a higher count there, and a text value must not contain a line break, which
    // would start a line of its own.
    std::printf("wall %.9f\ncpu %.9f\nclock %.9f\npeak-before %ld\npeak-after %ld\nsize %lld\nrows %d\nmax %d\n"
                "list-paints %d\nbar-paints %d\noutcome %s\nwidth %d\nheight %d\nmapped %s\n",
                Report.Wall, Report.Cpu, Report.Clock, Report.PeakBefore, Report.PeakAfter, Report.Size, Report.Rows,
                Report.Max, Report.ListPaints, Report.BarPaints, Report.Outcome.c_str(), Report.Width, Report.Height,
                Report.Mapped.c_str());
    std::fflush(stdout);
}

namespace {

TChildReport ParseReport(const std::string& Text, const std::string& Child)
{
    TChildReport Report;
    std::istringstream Lines(Text);
    std::string Line;
    int Fields = 0;
    while (std::getline(Lines, Line)) {
        // Only the first space divides, so an outcome of several words stays whole. A line with no
        // space is all name, with an empty value.
        const auto Space = Line.find(' ');
        const std::string Name = Line.substr(0, Space);
        const std::string Value = Space == std::string::npos ? "" : Line.substr(Space + 1);
        const char* At = Value.c_str();
        if (Name == "wall")
            Report.Wall = std::atof(At);
        else if (Name == "cpu")
            Report.Cpu = std::atof(At);
        else if (Name == "clock")
            Report.Clock = std::atof(At);
        else if (Name == "peak-before")
            Report.PeakBefore = std::atol(At);
        else if (Name == "peak-after")
            Report.PeakAfter = std::atol(At);
        else if (Name == "size")
            Report.Size = std::atoll(At);
        else if (Name == "rows")
            Report.Rows = std::atoi(At);
        else if (Name == "max")
            Report.Max = std::atoi(At);
        else if (Name == "list-paints")
            Report.ListPaints = std::atoi(At);
        else if (Name == "bar-paints")
            Report.BarPaints = std::atoi(At);
        else if (Name == "outcome")
            Report.Outcome = Value;
        else if (Name == "width")
            Report.Width = std::atoi(At);
        else if (Name == "height")
            Report.Height = std::atoi(At);
        else if (Name == "mapped")
            Report.Mapped = Value;
        else
            Die(Child + " reported a field it has no name for: \"" + Line + "\"");
        ++Fields;
    }
    // Catches output that was cut off. It counts lines, not different names.
    if (Fields != 14)
        Die(Child + " sent no whole report:\n" + Text);
    return Report;
}

// Reads both pipes to their ends, whichever the child fills first.
void ReadBoth(int Out, int Err, std::string& OutText, std::string& ErrText)
{
    // Waiting on both at once matters: were one pipe read to its end first, a child filling the
    // other would block, and neither process would get any further.
    pollfd Pipes[2] = {{Out, POLLIN, 0}, {Err, POLLIN, 0}};
    std::string* Texts[2] = {&OutText, &ErrText};
    int Open = 2;
    char Buffer[65536];
    while (Open > 0) {
        if (::poll(Pipes, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            Die("poll" + SystemError());
        }
        for (int k = 0; k < 2; ++k) {
            // Any event leads to a read, a hang-up included, because bytes may still be waiting in
            // a pipe whose writer has gone.
            if (Pipes[k].fd < 0 || Pipes[k].revents == 0)
                continue;
            const ssize_t Got = ::read(Pipes[k].fd, Buffer, sizeof Buffer);
            if (Got < 0 && errno == EINTR)
                continue;
            if (Got <= 0) {
                ::close(Pipes[k].fd);
                // poll skips negative descriptors, so the finished pipe stays in the array without
                // waking the loop again.
                Pipes[k].fd = -1;
                --Open;
            } else
                Texts[k]->append(Buffer, static_cast<std::size_t>(Got));
        }
    }
}
} // namespace

bool TRun::Succeeded() const
{
    // WEXITSTATUS means something only after a normal exit, so a child ended by a signal is ruled
    // out first.
    return WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

TRun Spawn(const std::vector<std::string>& Args)
{
    int Out[2], Err[2];
    // O_CLOEXEC closes all four ends in the child at exec. The copies that dup2 makes as
    // descriptors 1 and 2 do not carry the flag and are what the child writes to.
    if (::pipe2(Out, O_CLOEXEC) < 0 || ::pipe2(Err, O_CLOEXEC) < 0)
        Die("pipe" + SystemError());
    std::vector<char*> Argv;
    // The pointers lead into Args, which must stay unchanged until the child has been started.
    for (const auto& Arg : Args)
        Argv.push_back(const_cast<char*>(Arg.c_str()));
    Argv.push_back(nullptr);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, Out[1], 1);
    posix_spawn_file_actions_adddup2(&Actions, Err[1], 2);

    TRun Run;
    pid_t Pid = 0;
    // Taken from the monotonic clock that Now also reads in a child, so a time the child reports
    // from it can be set against Started.
    Run.Started = Now();
    if (posix_spawnp(&Pid, Argv[0], &Actions, nullptr, Argv.data(), environ) != 0)
        Die("cannot start " + Args[0] + SystemError());
    posix_spawn_file_actions_destroy(&Actions);
    ::close(Out[1]);
    ::close(Err[1]);
    // The parent's write ends are closed by now; with one still open, its pipe would never come to
    // an end. Reading comes before waiting, as a child stuck on a full pipe could not exit.
    ReadBoth(Out[0], Err[0], Run.Out, Run.Err);
    rusage Use{};
    // wait4 gives the resource use of this one child, where RUSAGE_CHILDREN would add up all those
    // reaped so far. A signal only restarts the wait.
    while (::wait4(Pid, &Run.Status, 0, &Use) < 0)
        if (errno != EINTR)
            Die("wait4" + SystemError());
    Run.Wall = Now() - Run.Started;
    Run.Cpu = Seconds(Use.ru_utime) + Seconds(Use.ru_stime);
    return Run;
}

TChildReport RunChild(const std::vector<std::string>& Args, TRun* Run)
{
    std::vector<std::string> Command{Self};
    Command.insert(Command.end(), Args.begin(), Args.end());
    const TRun Done = Spawn(Command);
    const std::string Name = "the " + Args[0] + " child";
    // The status shown is the raw wait status: a child that exits with 1 appears as 256.
    if (!Done.Succeeded())
        Die(Name + " failed (status " + std::to_string(Done.Status) + "); it said:\n" + Done.Err + Done.Out);
    if (Run)
        *Run = Done;
    return ParseReport(Done.Out, Name);
}

// ---- the table -----------------------------------------------------------------------------

void Starting(const std::string& What)
{
    std::fprintf(stderr, "measuring: %s\n", What.c_str());
}

std::string PlatformName()
{
    const char* Platform = std::getenv("QT_QPA_PLATFORM");
    const std::string Name = Platform ? Platform : "";
    if (Name == "xcb")
        return "X11";
    if (Name == "wayland")
        return "Wayland";
    // An unset and an empty variable are treated alike; other platform names are passed through as
    // they are.
    return Name.empty() ? "the toolkit's default" : Name;
}

bool BudgetsApply()
{
    // Goes by the environment variable alone: when it is not set, no budget is judged, whatever
    // the toolkit then picks.
    return PlatformName() == "X11" || PlatformName() == "Wayland";
}

std::string Fmt(const char* Format, double Value)
{
    // Format must take exactly one double; text beyond 63 characters is cut.
    char Text[64];
    std::snprintf(Text, sizeof Text, Format, Value);
    return Text;
}

std::string Ms(double SecondsValue)
{
    return Fmt("%.1f ms", SecondsValue * 1e3);
}

std::string Mib(double KiB)
{
    return Fmt("%.1f MiB", KiB / 1024.0);
}

std::string Ratio(double Value)
{
    return Fmt("%.3fx", Value);
}

namespace {

void PrintRow(const std::string& Number, const std::string& What, const std::string& Ours, const std::string& Reference,
              const std::string& Compare, const std::string& Budget, const std::string& Result)
{
    std::printf("ROW | %s | %s (%s) | %s | %s | %s | %s | %s |\n", Number.c_str(), What.c_str(), PlatformName().c_str(),
                Ours.c_str(), Reference.c_str(), Compare.c_str(), Budget.c_str(), Result.c_str());
    std::fflush(stdout);
}
} // namespace

bool Row(const std::string& Number, const std::string& What, const std::string& Ours, const std::string& Reference,
         const std::string& Compare, const std::string& Budget, bool Met)
{
    // Where budgets do not apply, Met is ignored and the row cannot count as missed, so the
    // caller's exit status stays 0.
    if (!BudgetsApply()) {
        PrintRow(Number, What, Ours, Reference, Compare, "-", "-");
        return false;
    }
    PrintRow(Number, What, Ours, Reference, Compare, Budget, Met ? "pass" : "MISS");
    return !Met;
}

void InfoRow(const std::string& Number, const std::string& What, const std::string& Ours, const std::string& Reference,
             const std::string& Compare)
{
    PrintRow(Number, What, Ours, Reference, Compare, "-", "-");
}

void Raw(const std::string& What, const std::vector<double>& Values, const char* Format, double Scale)
{
    std::printf("RAW %s (%s):", What.c_str(), PlatformName().c_str());
    // Scale is applied to the printed figure only: 0.0123 s with a Scale of 1e3 and "%.1f" prints
    // 12.3.
    for (double Value : Values)
        std::printf(" %s", Fmt(Format, Value * Scale).c_str());
    std::printf("\n");
    std::fflush(stdout);
}

int RoundsFrom(int Argc, char** Argv, int At)
{
    // Without the argument there are 7 rounds; "0", "-3" and text that is no number all end up as
    // 1, so the medians have at least one value.
    const int Rounds = Argc > At ? std::atoi(Argv[At]) : 7;
    return std::max(Rounds, 1);
}
