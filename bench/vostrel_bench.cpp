// Timings of the archive commands, each against a plain-system reference run in alternation with
// it. Every mode prints "ROW" lines (the table run.sh shows) and "RAW" lines (each round).
#include "Application.h"
#include "Exceptions.h"
#include "Extraction.h"
#include "Listing.h"
#include "NativeAccess.h"
#include "PakBuilder.h"
#include "Unit1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMainWindow>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. Both spawn calls pass it on, so a change made with
// setenv or unsetenv here reaches the children started afterwards.
extern char** environ;

namespace {

// The sizes fit each other: 1 GiB in steps of 64 KiB is 16,384 steps, the same as
// ExtractedEntries. Both the writer of the extraction archive and BenchExtract compute offsets
// from these values, so archives have to be generated again after a change here.
constexpr std::int32_t BigSize = 1 << 30;
constexpr std::int32_t SmallSize = 1024;
constexpr std::int32_t ExtractedEntries = 16384;
constexpr std::int32_t ListedCounts[] = {10000, 100000, 1000000};
// 2,147,483,584 is 2^31 - 64. At 64 bytes per directory entry it claims 33,554,431 entries.
constexpr std::int32_t HugeClaim = 2147483584; // the largest multiple of 64 an int32 holds
constexpr std::int64_t KiB = 1024;

// Dispatch sets it before it looks at the mode, and the measurements pass it as the program to
// spawn.
std::string Self; // this program, for the child processes

// Ends the process with status 2, which keeps a broken run apart from status 1, a missed budget.
// In a child the non-zero status makes SpawnChecked end the parent as well.
[[noreturn]] void Die(const std::string& What)
{
    std::fprintf(stderr, "vostrel_bench: %s\n", What.c_str());
    std::exit(2);
}

// Reads errno, so it belongs directly after the failed call. The leading colon lets it be appended
// to a message.
std::string SystemError()
{
    return std::string(": ") + std::strerror(errno);
}

double Seconds(const timeval& Time)
{
    return double(Time.tv_sec) + double(Time.tv_usec) * 1e-6;
}

double Clock(clockid_t Id)
{
    timespec Time{};
    clock_gettime(Id, &Time);
    return double(Time.tv_sec) + double(Time.tv_nsec) * 1e-9;
}

double Now()
{
    // The monotonic clock is shared by the processes of one system, so a reading printed by a
    // child can be compared with one taken by its parent. BenchStartup depends on that.
    return Clock(CLOCK_MONOTONIC);
}
double CpuNow()
{
    // Counts the CPU time of the whole process, all its threads included, since the process began.
    // Only differences between two readings are used.
    return Clock(CLOCK_PROCESS_CPUTIME_ID);
}

// Takes its values by copy because it sorts them, and the callers still print theirs in round
// order through Raw. An even count gives the mean of the middle pair: 3, 1, 10, 2 sorts to 1, 2,
// 3, 10 and gives 2.5.
double Median(std::vector<double> Values)
{
    if (Values.empty())
        return 0;
    std::sort(Values.begin(), Values.end());
    const std::size_t Half = Values.size() / 2;
    return Values.size() % 2 ? Values[Half] : (Values[Half - 1] + Values[Half]) / 2;
}

// The peak resident size of this process image, which (unlike ru_maxrss) starts afresh at exec.
long PeakRssKb()
{
    std::ifstream Status("/proc/self/status");
    std::string Line;
    // The line reads like "VmHWM:   51234 kB". Six characters skip the label, and atol passes over
    // the blanks and stops at the unit. The result is -1 when there is no such line.
    while (std::getline(Status, Line))
        if (Line.rfind("VmHWM:", 0) == 0)
            return std::atol(Line.c_str() + 6);
    return -1;
}

// ---- archives ------------------------------------------------------------------------------

// Names of the usual shapes and lengths; every tenth fills all 56 bytes with no terminator.
std::string ListedName(std::int32_t Index)
{
    char Text[80];
    // The name depends on Index alone and contains it, so names are unique and ListChild can
    // compute them again to check the rows. Index 3 gives "maps/e4m4/part000003.bsp". Ten names in
    // a row have 276 bytes together, 27.6 on average, as long as Index has at most six digits.
    switch (Index % 10) {
    case 9:
        // The folders take 43 characters and the padded number 13, which makes exactly 56.
        std::snprintf(Text, sizeof Text, "progs/generated/very/deep/folder/for/names/%013d", Index);
        break;
    case 1:
    case 5:
        std::snprintf(Text, sizeof Text, "sound/ambience/drip%06d.wav", Index);
        break;
    case 3:
        std::snprintf(Text, sizeof Text, "maps/e%dm%d/part%06d.bsp", Index % 4 + 1, Index % 8 + 1, Index);
        break;
    default:
        std::snprintf(Text, sizeof Text, "textures/wall%06d.wal", Index);
        break;
    }
    return std::string(Text).substr(0, 56);
}

// Owns one file descriptor from construction to destruction, which is why copying is deleted: a
// second owner would close it twice. Failures end the program through Die, so callers have nothing
// to check.
class TOutput {
public:
    explicit TOutput(const std::string& Path) : Path_(Path)
    {
        Fd_ = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (Fd_ < 0)
            Die("cannot create " + Path + SystemError());
    }
    ~TOutput()
    {
        // Some file systems report a failed write only at close, so the result is checked here
        // too.
        if (::close(Fd_) < 0)
            Die("cannot close " + Path_);
    }
    TOutput(const TOutput&) = delete;
    TOutput& operator=(const TOutput&) = delete;

    void Put(const void* Data, std::size_t Size)
    {
        const auto* Bytes = static_cast<const unsigned char*>(Data);
        // write may take fewer bytes than asked, above all for large blocks, so the loop goes on
        // from where it stopped. An interrupted call is repeated. A result of zero counts as a
        // failure, since retrying it could loop for ever.
        while (Size > 0) {
            const ssize_t Done = ::write(Fd_, Bytes, Size);
            if (Done < 0 && errno == EINTR)
                continue;
            if (Done <= 0)
                Die("cannot write " + Path_ + SystemError());
            Bytes += Done;
            Size -= static_cast<std::size_t>(Done);
        }
    }
    void Put(const std::string& Bytes) { Put(Bytes.data(), Bytes.size()); }

private:
    std::string Path_;
    int Fd_ = -1;
};

// Count entries of 8 bytes each, with the names above.
void WriteListedArchive(const std::string& Path, std::int32_t Count)
{
    TTestPak Pak;
    Pak.Entries.reserve(static_cast<std::size_t>(Count));
    // The fixed 8 bytes of data per entry are what DirectoryOffset counts on to find the
    // directory. Change the two together.
    for (std::int32_t k = 0; k < Count; ++k)
        Pak.Entries.push_back({ListedName(k), std::string(8, 'Z')});
    // The temporary closes the file at the end of this statement.
    TOutput(Path).Put(Pak.Bytes());
}

// ExtractedEntries entries, the directory first: entry 1 holds 1 GiB, entry 2 the 1 KiB after
// it, the others share entry 2's bytes. The bar's Max is the entry count, so it moves all the
// way during the 1 GiB copy (one step per 64 KiB).
void WriteExtractionArchive(const std::string& Path)
{
    TTestPak Pak;
    // 12 bytes of header and 16,384 entries of 64 bytes put the data at 1,048,588. The second
    // entry's data starts BigSize later, at 1,074,790,412, which still fits an int32. BenchExtract
    // computes the same start as BigAt.
    const std::int32_t DataAt = 12 + ExtractedEntries * 64;
    Pak.DirOffset = 12;
    for (std::int32_t k = 0; k < ExtractedEntries; ++k) {
        // The entries get no data of their own, only an offset and a size. The big data is
        // streamed to the file after the directory instead of being built in memory.
        TTestEntry Entry{ListedName(k), ""};
        Entry.DataOffset = k == 0 ? DataAt : DataAt + BigSize;
        Entry.DataSize = k == 0 ? BigSize : SmallSize;
        Pak.Entries.push_back(Entry);
    }
    TOutput Out(Path);
    Out.Put(Pak.Bytes());
    std::vector<std::uint32_t> Chunk(1 << 18); // 1 MiB
    // A xorshift generator. Its state must not be zero, because zero would produce only zeros from
    // then on. The fixed start gives the same archive on each run, and the state carries over from
    // one chunk to the next, so the data is no repeated block.
    std::uint32_t State = 0x9e3779b9u;
    // 1,024 passes of 1 MiB each. BigSize has to stay a multiple of 1 MiB, or the last pass would
    // write past the entry's end and move the small entry away from its offset.
    for (std::int32_t Written = 0; Written < BigSize; Written += 1 << 20) {
        for (auto& Word : Chunk) {
            State ^= State << 13;
            State ^= State >> 17;
            State ^= State << 5;
            Word = State;
        }
        Out.Put(Chunk.data(), 1 << 20);
    }
    // The small entry repeats the first 1 KiB of the last chunk.
    Out.Put(Chunk.data(), SmallSize);
}

void WriteClaim(const std::string& Path, std::int32_t DirLength)
{
    // No entries are added, so the file has a header and nothing behind it, whatever length the
    // header claims.
    TTestPak Pak;
    Pak.DirOffset = 12;
    Pak.DirLength = DirLength;
    TOutput(Path).Put(Pak.Bytes());
}

int Generate(const std::string& Dir, bool Big)
{
    // The extraction archive takes over 1 GiB of disk, so it is written only on request.
    // BenchExtract needs it, while the listing and claim measurements do without.
    if (Big)
        WriteExtractionArchive(Dir + "/extract.pak");
    for (const std::int32_t Count : ListedCounts)
        WriteListedArchive(Dir + "/list" + std::to_string(Count) + ".pak", Count);
    WriteClaim(Dir + "/claim-huge.pak", HugeClaim);
    WriteClaim(Dir + "/claim-zero.pak", 0);
    return 0;
}

// Reads the whole file once so that both sides of a pair start from a warm page cache.
void WarmRead(const std::string& Path)
{
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
        Die("cannot open " + Path);
    // The bytes are thrown away: reading them is what brings the file into the page cache.
    std::vector<char> Buffer(1 << 20);
    while (::read(Fd, Buffer.data(), Buffer.size()) > 0) {
    }
    ::close(Fd);
}

// True when File holds exactly the Size bytes of Pak that start at Offset.
bool SameBytes(const std::string& File, const std::string& Pak, off_t Offset, std::int64_t Size)
{
    const int A = ::open(File.c_str(), O_RDONLY | O_CLOEXEC);
    const int B = ::open(Pak.c_str(), O_RDONLY | O_CLOEXEC);
    // The checks are chained through Same, so after the first failure no later one runs. A file
    // that cannot be opened counts as different.
    bool Same = A >= 0 && B >= 0 && ::lseek(B, Offset, SEEK_SET) == Offset;
    struct stat Info {};
    // The length is compared first. The loop below reads only Size bytes and would not notice
    // extra ones at the end of File.
    Same = Same && ::fstat(A, &Info) == 0 && Info.st_size == Size;
    std::vector<char> X(1 << 20), Y(1 << 20);
    while (Same && Size > 0) {
        // Up to 1 MiB per step, and the rest in the last one. A short read on either side ends the
        // comparison as a difference.
        const auto Want = static_cast<std::size_t>(std::min<std::int64_t>(Size, 1 << 20));
        Same = ::read(A, X.data(), Want) == ssize_t(Want) && ::read(B, Y.data(), Want) == ssize_t(Want) &&
               std::memcmp(X.data(), Y.data(), Want) == 0;
        Size -= std::int64_t(Want);
    }
    if (A >= 0)
        ::close(A);
    if (B >= 0)
        ::close(B);
    return Same;
}

// ---- child processes ------------------------------------------------------------------------

struct TRun {
    double Started = 0; // the monotonic clock just before the spawn
    double Wall = 0;    // from just before the spawn to the reaping
    double Cpu = 0;     // the child's user + system time
    int Status = 0;
    std::string Out;
};

// Runs a program to its end and collects its standard output, exit status and times. It blocks
// until the child has closed its output and has been reaped, so children started through it never
// overlap. A non-zero status is left to the caller, as a poll with xdotool may fail normally.
TRun Spawn(const std::vector<std::string>& Args, bool QuietStderr = false, pid_t* Started = nullptr)
{
    int Pipe[2];
    // The flag keeps both pipe ends from staying open in the child after exec. The copy that dup2
    // makes as descriptor 1 does not carry the flag, so the child's output still arrives.
    if (::pipe2(Pipe, O_CLOEXEC) < 0)
        Die("pipe");
    // These pointers lead into Args, which outlives the spawn call.
    std::vector<char*> Argv;
    for (const auto& Arg : Args)
        Argv.push_back(const_cast<char*>(Arg.c_str()));
    Argv.push_back(nullptr);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, Pipe[1], 1);
    if (QuietStderr)
        posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);

    TRun Run;
    pid_t Pid = 0;
    const double Start = Run.Started = Now();
    // The p variant searches PATH for names without a slash, which is how "dd" and "xdotool" are
    // found.
    if (posix_spawnp(&Pid, Argv[0], &Actions, nullptr, Argv.data(), environ) != 0)
        Die("cannot start " + Args[0]);
    posix_spawn_file_actions_destroy(&Actions);
    ::close(Pipe[1]);
    if (Started)
        *Started = Pid;
    char Buffer[4096];
    // The pipe is drained before waiting: a child that filled it would otherwise block in write
    // while the parent waited for its exit. End of file can come only because the parent has
    // closed its own writing end above.
    for (;;) {
        const ssize_t Got = ::read(Pipe[0], Buffer, sizeof Buffer);
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got <= 0)
            break;
        Run.Out.append(Buffer, static_cast<std::size_t>(Got));
    }
    ::close(Pipe[0]);
    rusage Use{};
    // wait4 returns the resource use of this one child. getrusage for children would add up all
    // those reaped so far.
    while (::wait4(Pid, &Run.Status, 0, &Use) < 0)
        if (errno != EINTR)
            Die("wait4");
    Run.Wall = Now() - Start;
    Run.Cpu = Seconds(Use.ru_utime) + Seconds(Use.ru_stime);
    return Run;
}

TRun SpawnChecked(const std::vector<std::string>& Args)
{
    TRun Run = Spawn(Args);
    // A child stopped by its own alarm ends through a signal, not an exit, so a hang is caught
    // here as well as a failing status.
    if (!WIFEXITED(Run.Status) || WEXITSTATUS(Run.Status) != 0)
        Die(Args[0] + " " + (Args.size() > 1 ? Args[1] : "") + " failed");
    return Run;
}

// ---- the real window ------------------------------------------------------------------------

// Lets the toolkit lay out and paint what is pending, as the message loop would.
void Settle()
{
    // Handling events can post new ones, such as a paint after a layout, so one pass may not be
    // enough. The 50 ms limit keeps a pass from going on without end when events keep coming.
    for (int Pass = 0; Pass < 3; ++Pass) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

QWidget* MainWindow()
{
    // Finds the window by its Qt type. The result is null as long as no form with a main window
    // has been created.
    for (QWidget* Widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(Widget))
            return Widget;
    return nullptr;
}

// The application, the main window of the program, shown and settled, offscreen.
std::unique_ptr<TApplication> OpenWindow(int& Argc, char** Argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The platform variable is set before this line because Qt chooses its platform plugin while
    // the application object is constructed. The caller has to keep the returned object for as
    // long as it uses Form1.
    auto App = std::make_unique<TApplication>(Argc, Argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    Settle();
    return App;
}

void ListInWindow(const std::string& Pak)
{
    PakFileName = Pak;
    ListArchive(Pak, *Form1->List1, *Form1->GroupBox1, *Form1->p1);
}

// ---- reporting ------------------------------------------------------------------------------

std::string Fmt(const char* Format, double Value)
{
    // Holds one short figure: snprintf cuts anything beyond 63 characters. Format must take
    // exactly one double.
    char Text[64];
    std::snprintf(Text, sizeof Text, Format, Value);
    return Text;
}

std::string Ms(double SecondsValue)
{
    return Fmt("%.1f ms", SecondsValue * 1e3);
}
std::string Mib(double KbValue)
{
    // Takes KiB, the unit PeakRssKb returns: 51,200 becomes "50.0 MiB".
    return Fmt("%.1f MiB", KbValue / 1024.0);
}
std::string Ratio(double Value)
{
    return Fmt("%.3fx", Value);
}

void Row(const std::string& Number, const std::string& What, const std::string& Ours, const std::string& Reference,
         const std::string& Compare, const std::string& Budget, const std::string& Result)
{
    // The columns are number, what was measured, our figure, the reference, the comparison, the
    // budget and the result. A bar inside a text would add a column to the table.
    std::printf("ROW | %s | %s | %s | %s | %s | %s | %s |\n", Number.c_str(), What.c_str(), Ours.c_str(),
                Reference.c_str(), Compare.c_str(), Budget.c_str(), Result.c_str());
}

void Raw(const std::string& What, const std::vector<double>& Values, const char* Format, double Scale = 1)
{
    // One line per series, in the order the values were pushed. Scale converts on output only:
    // times are kept in seconds and printed with 1e3 as milliseconds.
    std::printf("RAW %s:", What.c_str());
    for (double Value : Values)
        std::printf(" %s", Fmt(Format, Value * Scale).c_str());
    std::printf("\n");
}

std::string Judge(double Value, double Budget, double Goal = 0)
{
    // The budget itself still passes: with a budget of 1.03, the value 1.03 passes and 1.031 is a
    // MISS. The measurements' return values use the same strict comparison, so the table and the
    // exit status agree.
    if (Value > Budget)
        return "MISS";
    if (Goal > 0)
        return Value <= Goal ? "pass (goal met)" : "pass (goal missed)";
    return "pass";
}

int RoundsFrom(int Argc, char** Argv, int At)
{
    const int Rounds = Argc > At ? std::atoi(Argv[At]) : 7;
    // atoi gives 0 for text that is no number. Raising it to 1 means that each measurement has at
    // least one value to take a median of.
    return std::max(Rounds, 1);
}

// ---- 1: extraction of 1 GiB against dd, both as whole processes ----------------------------

// A child: what the Open command leaves (the window, the archive listed), then the entry at
// Position copied to Dest through the window's bar. Prints the peak resident size before and
// after the copy and the size written.
int ExtractChild(int& Argc, char** Argv)
{
    ::alarm(300);
    const std::string Pak = Argv[2], Dest = Argv[4];
    const int Position = std::atoi(Argv[3]);
    auto App = OpenWindow(Argc, Argv);
    // Listing first gives the list the name that Item() reads below, and puts the bar and the
    // memory in the state a user's extraction would start from.
    Application->Dispatch([&](TObject*) { ListInWindow(Pak); }, nullptr);
    Settle();
    const long Before = PeakRssKb();
    // Position counts entries from 1 and the list counts rows from 0, hence the subtraction.
    Application->Dispatch(
        [&](TObject*) { ExtractEntry(Pak, Position, Form1->List1->Item(Position - 1), Dest, *Form1->p1); }, nullptr);
    const long After = PeakRssKb();
    struct stat Info {};
    // The size is read back from the file instead of being assumed. A missing file gives -1, which
    // matches neither expected size, so BenchExtract stops instead of timing a copy that failed.
    const long long Size = ::stat(Dest.c_str(), &Info) == 0 ? static_cast<long long>(Info.st_size) : -1;
    std::printf("%ld %ld %lld\n", Before, After, Size);
    return 0;
}

TRun RunDd(const std::string& Pak, std::int64_t Skip, std::int64_t Count, const std::string& Out)
{
    // The two iflag values make skip and count mean bytes. Without them dd counts in blocks of
    // 65,536, and the entry at 1,048,588 starts 12 bytes past a block boundary, where no whole
    // number of blocks leads.
    return Spawn({"dd", "if=" + Pak, "of=" + Out, "bs=65536", "iflag=skip_bytes,count_bytes",
                  "skip=" + std::to_string(Skip), "count=" + std::to_string(Count), "status=none"});
}

int BenchExtract(const std::string& Dir, int Rounds)
{
    const std::string Pak = Dir + "/extract.pak", Ours = Dir + "/out-vostrel.bin", Theirs = Dir + "/out-dd.bin";
    const std::int64_t BigAt = 12 + std::int64_t(ExtractedEntries) * 64;
    WarmRead(Pak);

    // Each side copies the 1 GiB entry and, in the same round, the 1 KiB entry; the difference
    // is the copy itself, whatever starting the process costs.
    struct TSide {
        std::vector<double> Wall, Cpu;
    } Vostrel, Dd;
    std::vector<double> WallRatio, CpuRatio, BigPeak, SmallPeak;
    bool Checked = false;
    // Runs one extraction in a child, checks the size it reports, keeps its peak memory and
    // removes the file, so that the next run again has to create it.
    const auto Ours1 = [&](int Position, TRun& Run) {
        Run = SpawnChecked({Self, "extract-child", Pak, std::to_string(Position), Ours});
        long Before = 0, After = 0;
        long long Size = 0;
        if (std::sscanf(Run.Out.c_str(), "%ld %ld %lld", &Before, &After, &Size) != 3 ||
            Size != (Position == 1 ? BigSize : SmallSize))
            Die("extract child gave: " + Run.Out);
        (Position == 1 ? BigPeak : SmallPeak).push_back(double(After));
        // The comparison reads 1 GiB from both files, so it is done in the first round only. The
        // child has ended by then and its times are already in Run.
        if (Position == 1 && !Checked && !SameBytes(Ours, Pak, BigAt, BigSize))
            Die("the extracted entry differs from the archive's bytes");
        ::unlink(Ours.c_str());
    };
    const auto Dd1 = [&](bool Big, TRun& Run) {
        Run = RunDd(Pak, Big ? BigAt : BigAt + BigSize, Big ? BigSize : SmallSize, Theirs);
        if (!WIFEXITED(Run.Status) || WEXITSTATUS(Run.Status) != 0)
            Die("dd failed");
        if (Big && !Checked && !SameBytes(Theirs, Pak, BigAt, BigSize))
            Die("dd's copy differs from the archive's bytes");
        ::unlink(Theirs.c_str());
    };
    for (int Round = 0; Round < Rounds; ++Round) {
        TRun OurBig, OurSmall, DdBig, DdSmall;
        // Which side goes first swaps every round, so a drift of the machine favours neither.
        if (Round % 2 == 0) {
            // The comma operator runs these strictly from left to right, one child after the
            // other.
            Ours1(1, OurBig), Ours1(2, OurSmall), Dd1(true, DdBig), Dd1(false, DdSmall);
        } else {
            Dd1(true, DdBig), Dd1(false, DdSmall), Ours1(1, OurBig), Ours1(2, OurSmall);
        }
        Checked = true;
        // If the big run took 0.90 s and the small one 0.15 s, 0.75 s counts as the copy. The CPU
        // times are treated in the same way.
        Vostrel.Wall.push_back(OurBig.Wall - OurSmall.Wall);
        Vostrel.Cpu.push_back(OurBig.Cpu - OurSmall.Cpu);
        Dd.Wall.push_back(DdBig.Wall - DdSmall.Wall);
        Dd.Cpu.push_back(DdBig.Cpu - DdSmall.Cpu);
        // The ratio is taken within a round and the median over the rounds comes later. The two
        // sides of a round ran close together, so a slow spell of the machine tends to cancel out,
        // and one odd round barely moves the result.
        WallRatio.push_back(Vostrel.Wall.back() / Dd.Wall.back());
        CpuRatio.push_back(Vostrel.Cpu.back() / Dd.Cpu.back());
    }
    const double Wall = Median(WallRatio), Cpu = Median(CpuRatio);
    // In KiB, so the limit of 1024 below is 1 MiB. A copy that held the entry in memory would show
    // up here as about a million.
    const double Difference = Median(BigPeak) - Median(SmallPeak);
    Row("1", "extract 1 GiB, bar moving (16,384 entries): wall", Ms(Median(Vostrel.Wall)), "dd " + Ms(Median(Dd.Wall)),
        Ratio(Wall), "<= 1.03x (must 1.05x)", Judge(Wall, 1.03));
    Row("1", "extract 1 GiB, bar moving: CPU user+sys", Ms(Median(Vostrel.Cpu)), "dd " + Ms(Median(Dd.Cpu)), Ratio(Cpu),
        "<= 1.05x", Judge(Cpu, 1.05));
    Row("1", "peak RSS, child extracting 1 GiB vs 1 KiB", "1 GiB " + Mib(Median(BigPeak)),
        "1 KiB " + Mib(Median(SmallPeak)), Fmt("%+.0f KiB", Difference), "same within 1 MiB",
        std::abs(Difference) <= 1024 ? "pass" : "MISS");
    Raw("1 wall ratio per round", WallRatio, "%.4f");
    Raw("1 cpu ratio per round", CpuRatio, "%.4f");
    Raw("1 vostrel 1 GiB - 1 KiB wall s", Vostrel.Wall, "%.4f");
    Raw("1 dd 1 GiB - 1 KiB wall s", Dd.Wall, "%.4f");
    Raw("1 peak kB, 1 GiB entry", BigPeak, "%.0f");
    Raw("1 peak kB, 1 KiB entry", SmallPeak, "%.0f");
    // The limits stand both here and in the rows above. They have to be changed together, or the
    // exit status will contradict the table.
    return Wall > 1.03 || Cpu > 1.05 || std::abs(Difference) > 1024 ? 1 : 0;
}

// ---- 2: first listing in a fresh process against the bare reads ----------------------------

std::int32_t DirectoryOffset(std::int32_t Count)
{
    // 12 bytes of header, then 8 bytes of data per entry: 10,000 entries put the directory at
    // 80,012. It holds only for files made by WriteListedArchive.
    return 12 + Count * 8;
}

// A child: the bare reads of the directory, one lseek and three reads per entry (56, 4, 4
// bytes), timed in the process. Prints wall and CPU seconds.
int BareChild(char** Argv)
{
    ::alarm(300);
    const std::string Pak = Argv[2];
    const std::int32_t Count = std::atoi(Argv[3]);
    // The clocks start before the open, as the listing's time also includes opening the file.
    const double Wall0 = Now(), Cpu0 = CpuNow();
    const int Fd = ::open(Pak.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0 || ::lseek(Fd, DirectoryOffset(Count), SEEK_SET) != DirectoryOffset(Count))
        Die("cannot open " + Pak);
    char Name[56];
    char Offset[4];
    char Size[4];
    // The file position moves on by 56 + 4 + 4 = 64 bytes, one directory entry, so a single lseek
    // is enough. One million entries cost three million system calls, which is the floor the
    // listing is measured against.
    for (std::int32_t k = 0; k < Count; ++k)
        if (::read(Fd, Name, 56) != 56 || ::read(Fd, Offset, 4) != 4 || ::read(Fd, Size, 4) != 4)
            Die("short read in " + Pak);
    ::close(Fd);
    std::printf("%.9f %.9f\n", Now() - Wall0, CpuNow() - Cpu0);
    return 0;
}

// Counts the list's paints, so the timing ends when the rows are on the screen.
class TPaintWatch : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint)
            ++Paints;
        // False lets the event go on to the viewport. With true the filter would swallow it and
        // the rows would never be drawn.
        return false;
    }
};

// A child: the main window shown and settled, then the first Open's listing of the archive
// (the frame's caption changes to its path), timed until the list has painted its rows. Prints
// wall and CPU seconds, the peak resident size before and after, and how often the list was
// painted while the handler ran.
int ListChild(int& Argc, char** Argv)
{
    ::alarm(300);
    const std::string Pak = Argv[2];
    const std::int32_t Count = std::atoi(Argv[3]);
    auto App = OpenWindow(Argc, Argv);
    // The view is needed as its Qt type for two things: its model tells how many rows it has, and
    // its viewport is the widget that receives the paint events of the rows. A filter on the view
    // itself would miss those.
    auto* List = static_cast<QAbstractItemView*>(TNativeAccess::Widget(*Form1->List1));
    TPaintWatch Watch;
    List->viewport()->installEventFilter(&Watch);
    const std::string CaptionBefore = Form1->GroupBox1->Caption();
    const long Before = PeakRssKb();

    const double Wall0 = Now(), Cpu0 = CpuNow();
    Application->Dispatch([&](TObject*) { ListInWindow(Pak); }, nullptr);
    // A paint while the handler ran may have shown an unfinished list, so it does not end the
    // timing. The loop below waits for one more paint after this count, and for the full number of
    // rows.
    const int PaintsBefore = Watch.Paints;
    while (List->model()->rowCount() != Count || Watch.Paints == PaintsBefore)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double Wall = Now() - Wall0, Cpu = CpuNow() - Cpu0;

    const long After = PeakRssKb();
    // The checks come after the clocks and the memory reading, so they cost the figures nothing.
    // They make sure that a listing that failed or stayed incomplete is not reported as a fast
    // one.
    if (Form1->List1->Count() != Count || Form1->GroupBox1->Caption() == CaptionBefore)
        Die("the listing did not show " + std::to_string(Count) + " rows under a new caption");
    // Rows 0, 1, 3 and 9 cover the four shapes of ListedName, including the one that fills all 56
    // bytes. The last row shows that the end was reached.
    for (const std::int32_t k : {0, 1, 3, 9, Count - 1})
        if (Form1->List1->Item(k) != ListedName(k))
            Die("row " + std::to_string(k) + " is " + Form1->List1->Item(k));
    // PaintsBefore is the number of paints seen before the handler returned. BenchList reads these
    // five fields in this order.
    std::printf("%.9f %.9f %ld %ld %d\n", Wall, Cpu, Before, After, PaintsBefore);
    // _Exit does not flush stdio, and output to a pipe is buffered, so without this the parent
    // would get nothing.
    std::fflush(stdout);
    std::_Exit(0); // the teardown is no part of the figure
}

int BenchList(const std::string& Dir, int Rounds)
{
    int Missed = 0;
    for (const std::int32_t Count : ListedCounts) {
        const std::string Pak = Dir + "/list" + std::to_string(Count) + ".pak";
        WarmRead(Pak);
        // The average name length, 27.6 bytes for each of the three counts. It is added to the 100
        // bytes allowed per row, which makes the limit 127.6.
        double NameBytes = 0;
        for (std::int32_t k = 0; k < Count; ++k)
            NameBytes += double(ListedName(k).size());
        NameBytes /= Count;

        std::vector<double> WallRatio, CpuRatio, OurWall, BareWall, PerRow, Peak, PaintsInside;
        for (int Round = 0; Round < Rounds; ++Round) {
            const auto Ours1 = [&] {
                const TRun Run = SpawnChecked({Self, "list-child", Pak, std::to_string(Count)});
                double Wall = 0, Cpu = 0;
                long Before = 0, After = 0;
                int Paints = 0;
                if (std::sscanf(Run.Out.c_str(), "%lf %lf %ld %ld %d", &Wall, &Cpu, &Before, &After, &Paints) != 5)
                    Die("list child gave: " + Run.Out);
                PaintsInside.push_back(Paints);
                OurWall.push_back(Wall);
                CpuRatio.push_back(Cpu); // divided below, once the bare side is known
                // The peaks are in KiB. A growth of 12,000 KiB over 100,000 rows is 12,288,000 /
                // 100,000, or 122.88 bytes per row, just within the limit.
                PerRow.push_back(double(After - Before) * 1024 / Count);
                Peak.push_back(double(After));
            };
            // Declared outside the lambda that fills it, because the CPU ratio needs it after both
            // sides have run.
            double BareCpu = 0;
            const auto Bare1 = [&] {
                const TRun Run = SpawnChecked({Self, "bare-child", Pak, std::to_string(Count)});
                double Wall = 0;
                if (std::sscanf(Run.Out.c_str(), "%lf %lf", &Wall, &BareCpu) != 2)
                    Die("bare child gave: " + Run.Out);
                BareWall.push_back(Wall);
            };
            if (Round % 2 == 0) {
                Ours1();
                Bare1();
            } else {
                Bare1();
                Ours1();
            }
            // Both lambdas have pushed by now, so back() is this round's value on either side,
            // whichever ran first. Dividing earlier would use the previous round's bare time in
            // even rounds, or none at all in the first.
            WallRatio.push_back(OurWall.back() / BareWall.back());
            CpuRatio.back() /= BareCpu;
        }
        const double Wall = Median(WallRatio), Cpu = Median(CpuRatio), Memory = Median(PerRow);
        const double Budget = Count <= 10000 ? 1.5 : 1.2;
        // Any count but the first two is labelled 1,000,000, so a new value in ListedCounts needs
        // a case here.
        const std::string Entries = Count == 10000 ? "10,000" : Count == 100000 ? "100,000" : "1,000,000";
        Row("2", "first listing of " + Entries + " entries, rows painted: wall", Ms(Median(OurWall)),
            "bare reads " + Ms(Median(BareWall)), Ratio(Wall), Fmt("<= %.1fx", Budget), Judge(Wall, Budget));
        Row("2", "same: CPU", "-", "-", Ratio(Cpu), "-", "-");
        Row("2", "same: peak RSS of the child; growth per row", Mib(Median(Peak)), "-",
            Fmt("%.0f B/row", Memory) + Fmt(" (name %.0f B)", NameBytes), "<= 100 B + name",
            Judge(Memory, 100 + NameBytes));
        Raw("2 " + Entries + " wall ratio per round", WallRatio, "%.3f");
        Raw("2 " + Entries + " listing wall ms", OurWall, "%.2f", 1e3);
        Raw("2 " + Entries + " bare reads wall ms", BareWall, "%.2f", 1e3);
        Raw("2 " + Entries + " bytes per row", PerRow, "%.1f");
        Raw("2 " + Entries + " list paints while the handler ran", PaintsInside, "%.0f");
        // A size that misses either limit counts once, and the remaining sizes are still measured.
        Missed += Wall > Budget || Memory > 100 + NameBytes;
    }
    return Missed ? 1 : 0;
}

// One listing of Argv[2] and nothing else, for the profiler.
int ListOnce(int& Argc, char** Argv)
{
    auto App = OpenWindow(Argc, Argv);
    ListInWindow(Argv[2]);
    // Lets the rows be painted as well, so the profile contains the drawing and not just the
    // reading.
    Settle();
    std::printf("%d rows\n", Form1->List1->Count());
    return 0;
}

// ---- 3: a header that claims 33.5 million entries -------------------------------------------

int ClaimChild(int& Argc, char** Argv)
{
    ::alarm(120);
    const std::string Pak = Argv[2];
    auto App = OpenWindow(Argc, Argv);
    const long Before = PeakRssKb();
    std::string Outcome = "listed";
    const double Start = Now();
    // Called directly instead of through Application->Dispatch, so that an exception from the
    // listing comes straight to this catch and its message becomes the outcome.
    try {
        ListInWindow(Pak);
    } catch (const Exception& Error) {
        Outcome = Error.Message();
    }
    // Taken after the try block, so it covers a listing that succeeded as well as one that threw.
    const double Took = Now() - Start;
    const long After = PeakRssKb();
    // The outcome comes last because it may contain spaces. The parent takes everything after the
    // five numbers as text.
    std::printf("%.9f %ld %ld %d %d %s\n", Took, Before, After, Form1->List1->Count(), Form1->p1->Max(),
                Outcome.c_str());
    return 0;
}

int BenchClaims(const std::string& Dir, int Rounds)
{
    std::vector<double> HugeTime, ZeroTime, HugePeak, ZeroPeak, HugeBefore, ZeroBefore;
    std::string HugeOutcome, ZeroOutcome;
    bool HugeFailedRight = true;
    // Each round runs the huge claim and then the empty one. The empty claim shows what a listing
    // costs when there is nothing to read, in time and in memory.
    for (int Round = 0; Round < Rounds; ++Round)
        for (const bool Huge : {true, false}) {
            const TRun Run = SpawnChecked({Self, "claim-child", Dir + (Huge ? "/claim-huge.pak" : "/claim-zero.pak")});
            double Took = 0;
            long Before = 0, After = 0;
            int Rows = 0, Max = 0, Used = 0;
            // %n stores how many characters have been read and does not add to the result, so five
            // is full success. The blank before it skips the space, which leaves Used at the first
            // character of the outcome.
            if (std::sscanf(Run.Out.c_str(), "%lf %ld %ld %d %d %n", &Took, &Before, &After, &Rows, &Max, &Used) < 5)
                Die("claim child gave: " + Run.Out);
            std::string Outcome = Run.Out.substr(static_cast<std::size_t>(Used));
            // With nothing but newlines left, find_last_not_of gives npos, and adding 1 wraps to
            // 0, so the whole text is erased.
            Outcome.erase(Outcome.find_last_not_of('\n') + 1);
            Outcome += " (rows " + std::to_string(Rows) + ", bar max " + std::to_string(Max) + ")";
            if (Huge) {
                // One wrong outcome in any round keeps this false for the rest of the run. Only
                // the start is compared, since the row and bar figures have been appended.
                HugeFailedRight = HugeFailedRight && Outcome.rfind("Read beyond end of file", 0) == 0;
                HugeOutcome = Outcome;
            } else
                ZeroOutcome = Outcome;
            (Huge ? HugeTime : ZeroTime).push_back(Took);
            (Huge ? HugePeak : ZeroPeak).push_back(double(After));
            (Huge ? HugeBefore : ZeroBefore).push_back(double(Before));
        }
    // If memory were reserved for the claimed entries before the read failed, and touched, it
    // would show here as a growing difference.
    const double Difference = Median(HugePeak) - Median(ZeroPeak);
    Row("3", "ListArchive, 12-byte file claiming 33,554,431 entries: time to fail",
        Fmt("%.3f ms", Median(HugeTime) * 1e3), "0-entry claim " + Fmt("%.3f ms", Median(ZeroTime) * 1e3),
        Ratio(Median(HugeTime) / Median(ZeroTime)), "< 0.1 s",
        HugeFailedRight && Median(HugeTime) < 0.1 ? "pass" : "MISS");
    Row("3", "same: peak RSS of the child", Mib(Median(HugePeak)), "0-entry claim " + Mib(Median(ZeroPeak)),
        Fmt("%+.0f KiB", Difference), "flat (within 1 MiB)", std::abs(Difference) <= 1024 ? "pass" : "MISS");
    Row("3", "(info) outcomes", "\"" + HugeOutcome + "\"", "\"" + ZeroOutcome + "\"", "-",
        "fails with Read beyond end of file", HugeFailedRight ? "pass" : "MISS");
    Raw("3 huge claim ms", HugeTime, "%.3f", 1e3);
    Raw("3 zero claim ms", ZeroTime, "%.3f", 1e3);
    Raw("3 huge claim peak kB (before listing)", HugeBefore, "%.0f");
    Raw("3 huge claim peak kB (after)", HugePeak, "%.0f");
    Raw("3 zero claim peak kB (before listing)", ZeroBefore, "%.0f");
    Raw("3 zero claim peak kB (after)", ZeroPeak, "%.0f");
    // All three conditions of the rows above have to hold for 0.
    return HugeFailedRight && Median(HugeTime) < 0.1 && std::abs(Difference) <= 1024 ? 0 : 1;
}

// ---- 4: start-up to the main window shown ---------------------------------------------------

// A child started by BenchStartup: what main() does up to the message loop, then waits for the
// window system to expose the main window and prints the monotonic clock.
int StartupChild(int& Argc, char** Argv)
{
    ::alarm(30);
    // OpenWindow is not used here: it forces the offscreen platform, and this measurement needs a
    // window on the real display.
    TApplication App(Argc, Argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show(); // what Run() does before the loop
    QWidget* Window = MainWindow();
    if (!Window)
        Die("no main window");
    // The native window may not exist yet, so windowHandle() is tested before it is asked. A
    // window that is never exposed is ended by the alarm above.
    while (!(Window->windowHandle() && Window->windowHandle()->isExposed()))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The reading is taken as soon as the wait ends, before anything is formatted or sent, so the
    // output adds nothing to the figure.
    std::printf("%.9f\n", Now());
    std::fflush(stdout);
    std::_Exit(0); // the teardown is no part of the start-up
}

// Starts the real program and polls the X server for its visible window; the figure is the end
// of the first poll that finds it, so it is late by at most one poll.
double RealProgramStartup(const std::string& Program, std::vector<double>& PollTimes)
{
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    // The program's own output would otherwise end up among the ROW and RAW lines.
    posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> Argv{const_cast<char*>(Program.c_str()), nullptr};
    pid_t Pid = 0;
    const double Start = Now();
    if (posix_spawn(&Pid, Program.c_str(), &Actions, nullptr, Argv.data(), environ) != 0)
        Die("cannot start " + Program);
    posix_spawn_file_actions_destroy(&Actions);
    double Found = 0;
    while (Now() - Start < 20) {
        // The pattern is anchored at both ends, so a longer title that merely contains the name
        // does not match. There is no pause between polls: the time xdotool takes to run sets the
        // interval, and that time is reported beside the result.
        const TRun Poll = Spawn({"xdotool", "search", "--onlyvisible", "--name", "^Vostrel$"}, true);
        if (WIFEXITED(Poll.Status) && WEXITSTATUS(Poll.Status) == 0 && !Poll.Out.empty()) {
            Found = Now() - Start;
            PollTimes.push_back(Poll.Wall);
            break;
        }
    }
    ::kill(Pid, SIGTERM);
    // Waiting for the exit matters for the next round: a window left over from this process would
    // be found by its first poll and give a time far too short. It also comes before the check
    // below, so a program that never showed is ended too.
    int Status = 0;
    while (::waitpid(Pid, &Status, 0) < 0 && errno == EINTR) {
    }
    if (Found == 0)
        Die("the window of " + Program + " never showed");
    return Found;
}

int BenchStartup(const std::string& Program, int Rounds)
{
    if (!std::getenv("DISPLAY"))
        Die("start-up needs an X display: run it under xvfb-run");
    ::unsetenv("QT_QPA_PLATFORM");
    // Returns the time from just before the spawn in the parent to the exposed window in the
    // child, in seconds. The child's exit is not part of it, which is why Run.Wall is not used.
    const auto Exposed = [] {
        const TRun Run = SpawnChecked({Self, "startup-child"});
        return std::atof(Run.Out.c_str()) - Run.Started;
    };
    std::vector<double> Polls;
    Exposed(); // the first start fills the font and shader caches
    RealProgramStartup(Program, Polls);
    // Drops the poll time of the warm-up start, so that the median covers the measured rounds
    // only.
    Polls.clear();

    std::vector<double> Ours, Real;
    for (int Round = 0; Round < Rounds; ++Round) {
        Ours.push_back(Exposed());
        Real.push_back(RealProgramStartup(Program, Polls));
    }
    Row("4", "start-up to main window exposed (bench child: exec -> QWindow::isExposed, xvfb)", Ms(Median(Ours)), "-",
        "-", "< 0.3 s", Median(Ours) < 0.3 ? "pass" : "MISS");
    Row("4", "start-up of ui/vostrel, exec -> xdotool finds the visible window (xvfb)", Ms(Median(Real)),
        "one xdotool poll " + Ms(Median(Polls)), "-", "< 0.3 s", Median(Real) < 0.3 ? "pass" : "MISS");
    Raw("4 bench child ms", Ours, "%.1f", 1e3);
    Raw("4 ui/vostrel + xdotool ms", Real, "%.1f", 1e3);
    return Median(Ours) < 0.3 && Median(Real) < 0.3 ? 0 : 1;
}

int Usage()
{
    std::fprintf(stderr, "usage: vostrel_bench generate DIR [big] | extract DIR [ROUNDS] | list DIR [ROUNDS]\n"
                         "       | claims DIR [ROUNDS] | startup PROGRAM [ROUNDS] | list-once PAK\n");
    return 2;
}

// Each measurement returns 1 when it misses a budget.
int Dispatch(int& Argc, char** Argv)
{
    if (Argc < 2)
        return Usage();
    char Path[4096];
    // readlink does not terminate the text, so the string is built from the returned length. The
    // absolute path lets children be started whatever the program was called as. Argv[0] is the
    // fallback when the link cannot be read.
    const ssize_t Length = ::readlink("/proc/self/exe", Path, sizeof Path - 1);
    Self = Length > 0 ? std::string(Path, static_cast<std::size_t>(Length)) : Argv[0];
    const std::string Mode = Argv[1];
    const std::string Arg = Argc > 2 ? Argv[2] : "";
    // The child modes come before the check for an empty argument, because this one takes no
    // argument at all. The others must have their exact count: their functions read Argv without
    // checking, and a wrong count falls through to the usage text or to the modes below.
    if (Mode == "startup-child")
        return StartupChild(Argc, Argv);
    if (Mode == "extract-child" && Argc == 5)
        return ExtractChild(Argc, Argv);
    if (Mode == "list-child" && Argc == 4)
        return ListChild(Argc, Argv);
    if (Mode == "bare-child" && Argc == 4)
        return BareChild(Argv);
    if (Mode == "claim-child" && Argc == 3)
        return ClaimChild(Argc, Argv);
    if (Arg.empty())
        return Usage();
    if (Mode == "generate")
        return Generate(Arg, Argc > 3 && std::string(Argv[3]) == "big");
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

} // namespace

// The exit status is 0 when all budgets were met, 1 when one was missed, and 2 for wrong usage or
// a run that broke off.
int main(int Argc, char** Argv)
{
    return Dispatch(Argc, Argv);
}
