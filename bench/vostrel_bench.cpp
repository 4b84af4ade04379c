// Timings of the archive commands, each against a plain-system reference run in alternation with
// it. Every mode prints "ROW" lines (the table run.sh shows) and "RAW" lines (each round).
#include "Application.h"
#include "Exceptions.h"
#include "Extraction.h"
#include "Listing.h"
#include "Unit1.h"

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

extern char** environ;

namespace {

constexpr std::int32_t BigSize = 1 << 30;
constexpr std::int32_t SmallSize = 1024;
constexpr std::int32_t ListedEntries = 100000;
constexpr std::int32_t HugeClaim = 2147483584; // the largest multiple of 64 an int32 holds
constexpr std::int64_t KiB = 1024;

std::string Self; // this program, for the child processes

[[noreturn]] void Die(const std::string& What)
{
    std::fprintf(stderr, "vostrel_bench: %s\n", What.c_str());
    std::exit(2);
}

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
    return Clock(CLOCK_MONOTONIC);
}
double CpuNow()
{
    return Clock(CLOCK_PROCESS_CPUTIME_ID);
}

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
    while (std::getline(Status, Line))
        if (Line.rfind("VmHWM:", 0) == 0)
            return std::atol(Line.c_str() + 6);
    return -1;
}

// ---- archives -------------------------------------------------------------------------------

class TWriter {
public:
    explicit TWriter(const std::string& Path) : Path_(Path)
    {
        Fd_ = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (Fd_ < 0)
            Die("cannot create " + Path + SystemError());
    }
    ~TWriter()
    {
        if (::close(Fd_) < 0)
            Die("cannot close " + Path_);
    }
    TWriter(const TWriter&) = delete;
    TWriter& operator=(const TWriter&) = delete;

    void Put(const void* Data, std::size_t Size)
    {
        const auto* Bytes = static_cast<const unsigned char*>(Data);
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
    void PutInt32(std::int32_t Value)
    {
        const auto Bits = static_cast<std::uint32_t>(Value);
        const unsigned char Bytes[4] = {static_cast<unsigned char>(Bits), static_cast<unsigned char>(Bits >> 8),
                                        static_cast<unsigned char>(Bits >> 16), static_cast<unsigned char>(Bits >> 24)};
        Put(Bytes, 4);
    }
    void PutHeader(std::int32_t DirOffset, std::int32_t DirLength)
    {
        Put("PACK", 4);
        PutInt32(DirOffset);
        PutInt32(DirLength);
    }
    void PutEntry(const std::string& Name, std::int32_t Offset, std::int32_t Size)
    {
        std::array<char, 56> Field{};
        std::memcpy(Field.data(), Name.data(), std::min<std::size_t>(Name.size(), Field.size()));
        Put(Field.data(), Field.size());
        PutInt32(Offset);
        PutInt32(Size);
    }

private:
    std::string Path_;
    int Fd_ = -1;
};

// Names of the usual shapes and lengths; every tenth fills all 56 bytes with no terminator.
std::string ListedName(std::int32_t Index)
{
    char Text[80];
    switch (Index % 10) {
    case 9:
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

void WriteListedArchive(const std::string& Path, std::int32_t Count)
{
    constexpr std::int32_t EntryData = 8;
    TWriter Out(Path);
    Out.PutHeader(12 + Count * EntryData, Count * 64);
    std::vector<unsigned char> Data(static_cast<std::size_t>(Count) * EntryData, 0x5a);
    Out.Put(Data.data(), Data.size());
    for (std::int32_t k = 0; k < Count; ++k)
        Out.PutEntry(ListedName(k), 12 + k * EntryData, EntryData);
}

// big.pak: entry 1 holds 1 GiB at offset 12, entry 2 holds 1 KiB right after it.
void WriteBigArchive(const std::string& Path)
{
    TWriter Out(Path);
    Out.PutHeader(12 + BigSize + SmallSize, 2 * 64);
    std::vector<std::uint32_t> Chunk(1 << 18); // 1 MiB
    std::uint32_t State = 0x9e3779b9u;
    for (std::int32_t Written = 0; Written < BigSize; Written += 1 << 20) {
        for (auto& Word : Chunk) {
            State ^= State << 13;
            State ^= State >> 17;
            State ^= State << 5;
            Word = State;
        }
        Out.Put(Chunk.data(), 1 << 20);
    }
    Out.Put(Chunk.data(), SmallSize);
    Out.PutEntry("maps/huge.bsp", 12, BigSize);
    Out.PutEntry("gfx/small.lmp", 12 + BigSize, SmallSize);
}

int Generate(const std::string& Dir)
{
    WriteBigArchive(Dir + "/big.pak");
    WriteListedArchive(Dir + "/list.pak", ListedEntries);
    WriteListedArchive(Dir + "/list20k.pak", 20000);
    {
        TWriter Huge(Dir + "/claim-huge.pak");
        Huge.PutHeader(12, HugeClaim);
    }
    {
        TWriter Zero(Dir + "/claim-zero.pak");
        Zero.PutHeader(12, 0);
    }
    return 0;
}

// Reads the whole file once so that both sides of a pair start from a warm page cache.
void WarmRead(const std::string& Path)
{
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
        Die("cannot open " + Path);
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
    bool Same = A >= 0 && B >= 0 && ::lseek(B, Offset, SEEK_SET) == Offset;
    struct stat Info {};
    Same = Same && ::fstat(A, &Info) == 0 && Info.st_size == Size;
    std::vector<char> X(1 << 20), Y(1 << 20);
    while (Same && Size > 0) {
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

TRun Spawn(const std::vector<std::string>& Args, bool QuietStderr = false, pid_t* Started = nullptr)
{
    int Pipe[2];
    if (::pipe2(Pipe, O_CLOEXEC) < 0)
        Die("pipe");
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
    if (posix_spawnp(&Pid, Argv[0], &Actions, nullptr, Argv.data(), environ) != 0)
        Die("cannot start " + Args[0]);
    posix_spawn_file_actions_destroy(&Actions);
    ::close(Pipe[1]);
    if (Started)
        *Started = Pid;
    char Buffer[4096];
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
    if (!WIFEXITED(Run.Status) || WEXITSTATUS(Run.Status) != 0)
        Die(Args[0] + " " + (Args.size() > 1 ? Args[1] : "") + " failed");
    return Run;
}

// ---- the real window ------------------------------------------------------------------------

// Lets the toolkit lay out and paint what is pending, as the message loop would.
void Settle()
{
    for (int Pass = 0; Pass < 3; ++Pass) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

QWidget* MainWindow()
{
    for (QWidget* Widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(Widget))
            return Widget;
    return nullptr;
}

// The application, the main window of the program, shown and settled, offscreen.
std::unique_ptr<TApplication> OpenWindow(int& Argc, char** Argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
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
    return Fmt("%.1f MiB", KbValue / 1024.0);
}
std::string Ratio(double Value)
{
    return Fmt("%.3fx", Value);
}

void Row(const std::string& Number, const std::string& What, const std::string& Ours, const std::string& Reference,
         const std::string& Compare, const std::string& Budget, const std::string& Result)
{
    std::printf("ROW | %s | %s | %s | %s | %s | %s | %s |\n", Number.c_str(), What.c_str(), Ours.c_str(),
                Reference.c_str(), Compare.c_str(), Budget.c_str(), Result.c_str());
}

void Raw(const std::string& What, const std::vector<double>& Values, const char* Format, double Scale = 1)
{
    std::printf("RAW %s:", What.c_str());
    for (double Value : Values)
        std::printf(" %s", Fmt(Format, Value * Scale).c_str());
    std::printf("\n");
}

std::string Judge(double Value, double Budget, double Goal = 0)
{
    if (Value > Budget)
        return "MISS";
    if (Goal > 0)
        return Value <= Goal ? "pass (goal met)" : "pass (goal missed)";
    return "pass";
}

int RoundsFrom(int Argc, char** Argv, int At)
{
    const int Rounds = Argc > At ? std::atoi(Argv[At]) : 7;
    return std::max(Rounds, 1);
}

// ---- 1: extraction of 1 GiB against dd ------------------------------------------------------

TRun RunDd(const std::string& Pak, const std::string& Out)
{
    return Spawn({"dd", "if=" + Pak, "of=" + Out, "bs=65536", "iflag=skip_bytes,count_bytes", "skip=12",
                  "count=" + std::to_string(BigSize), "status=none"});
}

int BenchExtract(int& Argc, char** Argv, const std::string& Dir, int Rounds)
{
    auto App = OpenWindow(Argc, Argv);
    const std::string Pak = Dir + "/big.pak", Ours = Dir + "/out-vostrel.bin", Theirs = Dir + "/out-dd.bin";
    WarmRead(Pak);
    ListInWindow(Pak); // as the Open command leaves the bar before an extraction
    Settle();

    ExtractEntry(Pak, 1, Ours, *Form1->p1);
    const TRun Check = RunDd(Pak, Theirs);
    if (!WIFEXITED(Check.Status) || WEXITSTATUS(Check.Status) != 0)
        Die("dd failed");
    if (!SameBytes(Ours, Pak, 12, BigSize) || !SameBytes(Theirs, Pak, 12, BigSize))
        Die("the two copies differ from the entry's bytes");
    ::unlink(Ours.c_str());
    ::unlink(Theirs.c_str());
    WarmRead(Pak);

    std::vector<double> OurWall, OurCpu, DdWall, DdCpu;
    const auto Ours1 = [&] {
        const double Wall0 = Now(), Cpu0 = CpuNow();
        ExtractEntry(Pak, 1, Ours, *Form1->p1);
        OurCpu.push_back(CpuNow() - Cpu0);
        OurWall.push_back(Now() - Wall0);
        ::unlink(Ours.c_str());
    };
    const auto Dd1 = [&] {
        const TRun Dd = RunDd(Pak, Theirs);
        if (!WIFEXITED(Dd.Status) || WEXITSTATUS(Dd.Status) != 0)
            Die("dd failed");
        DdWall.push_back(Dd.Wall);
        DdCpu.push_back(Dd.Cpu);
        ::unlink(Theirs.c_str());
    };
    // Which side goes first swaps every round, so a drift of the machine favours neither.
    for (int Round = 0; Round < Rounds; ++Round) {
        if (Round % 2 == 0) {
            Ours1();
            Dd1();
        } else {
            Dd1();
            Ours1();
        }
    }
    const double Wall = Median(OurWall) / Median(DdWall), Cpu = Median(OurCpu) / Median(DdCpu);
    Row("1", "extract 1 GiB entry: wall", "ExtractEntry " + Ms(Median(OurWall)), "dd " + Ms(Median(DdWall)),
        Ratio(Wall), "<= 1.05x (goal 1.02x)", Judge(Wall, 1.05, 1.02));
    Row("1", "extract 1 GiB entry: CPU user+sys", "ExtractEntry " + Ms(Median(OurCpu)), "dd " + Ms(Median(DdCpu)),
        Ratio(Cpu), "<= 1.05x (goal 1.02x)", Judge(Cpu, 1.05, 1.02));
    Raw("1 ExtractEntry wall s", OurWall, "%.4f");
    Raw("1 dd wall s", DdWall, "%.4f");
    Raw("1 ExtractEntry cpu s", OurCpu, "%.4f");
    Raw("1 dd cpu s", DdCpu, "%.4f");
    return 0;
}

// ---- 2: peak memory, 1 KiB against 1 GiB ----------------------------------------------------

// A child: the window, the archive listed, one entry extracted; prints the peaks before and after.
int PeakChild(int& Argc, char** Argv)
{
    ::alarm(120);
    const std::string Pak = Argv[2], Dest = Argv[4];
    const int Position = std::atoi(Argv[3]);
    auto App = OpenWindow(Argc, Argv);
    ListInWindow(Pak);
    Settle();
    const long Before = PeakRssKb();
    ExtractEntry(Pak, Position, Dest, *Form1->p1);
    const long After = PeakRssKb();
    struct stat Info {};
    const long long Size = ::stat(Dest.c_str(), &Info) == 0 ? static_cast<long long>(Info.st_size) : -1;
    ::unlink(Dest.c_str());
    std::printf("%ld %ld %lld\n", Before, After, Size);
    return 0;
}

int BenchPeak(const std::string& Dir, int Rounds)
{
    const std::string Pak = Dir + "/big.pak", Dest = Dir + "/out-peak.bin";
    std::vector<double> SmallPeak, BigPeak, SmallBefore, BigBefore;
    for (int Round = 0; Round < Rounds; ++Round)
        for (const int Position : {2, 1}) {
            const TRun Run = SpawnChecked({Self, "peak-child", Pak, std::to_string(Position), Dest});
            long Before = 0, After = 0;
            long long Size = 0;
            if (std::sscanf(Run.Out.c_str(), "%ld %ld %lld", &Before, &After, &Size) != 3 ||
                Size != (Position == 1 ? BigSize : SmallSize))
                Die("peak child gave: " + Run.Out);
            (Position == 1 ? BigPeak : SmallPeak).push_back(double(After));
            (Position == 1 ? BigBefore : SmallBefore).push_back(double(Before));
        }
    const double Difference = Median(BigPeak) - Median(SmallPeak);
    Row("2", "peak RSS, child extracting 1 GiB vs 1 KiB", "1 GiB " + Mib(Median(BigPeak)),
        "1 KiB " + Mib(Median(SmallPeak)), Fmt("%+.0f KiB", Difference), "same within 1 MiB",
        std::abs(Difference) <= 1024 ? "pass" : "MISS");
    Raw("2 peak kB, 1 KiB entry", SmallPeak, "%.0f");
    Raw("2 peak kB, 1 GiB entry", BigPeak, "%.0f");
    Raw("2 peak kB before extracting, 1 KiB entry", SmallBefore, "%.0f");
    Raw("2 peak kB before extracting, 1 GiB entry", BigBefore, "%.0f");
    return 0;
}

// ---- 3: listing 100,000 entries against the bare reads --------------------------------------

void BareReads(const std::string& Pak, std::int32_t DirOffset, std::int32_t Count)
{
    const int Fd = ::open(Pak.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0 || ::lseek(Fd, DirOffset, SEEK_SET) != DirOffset)
        Die("cannot open " + Pak);
    char Name[56];
    char Offset[4];
    char Size[4];
    for (std::int32_t k = 0; k < Count; ++k)
        if (::read(Fd, Name, 56) != 56 || ::read(Fd, Offset, 4) != 4 || ::read(Fd, Size, 4) != 4)
            Die("short read in " + Pak);
    ::close(Fd);
}

void CheckListing(std::int32_t Count)
{
    const TListBox& List = *Form1->List1;
    if (List.Count() != Count)
        Die("the list holds " + std::to_string(List.Count()) + " rows");
    for (const std::int32_t k : {0, 1, 3, 9, Count - 1})
        if (List.Item(k) != ListedName(k))
            Die("row " + std::to_string(k) + " is " + List.Item(k));
}

int BenchList(int& Argc, char** Argv, const std::string& Dir, int Rounds)
{
    auto App = OpenWindow(Argc, Argv);
    const std::string Pak = Dir + "/list.pak";
    const std::int32_t DirOffset = 12 + ListedEntries * 8;
    WarmRead(Pak);
    ListInWindow(Pak);
    Settle();
    CheckListing(ListedEntries);
    BareReads(Pak, DirOffset, ListedEntries);

    std::vector<double> OurWall, OurCpu, OurShown, BareWall, BareCpu;
    const auto Ours1 = [&] {
        Form1->List1->Clear();
        Settle();
        const double Wall0 = Now(), Cpu0 = CpuNow();
        ListInWindow(Pak);
        OurCpu.push_back(CpuNow() - Cpu0);
        OurWall.push_back(Now() - Wall0);
        Settle();
        OurShown.push_back(Now() - Wall0);
        CheckListing(ListedEntries);
    };
    const auto Bare1 = [&] {
        const double Wall0 = Now(), Cpu0 = CpuNow();
        BareReads(Pak, DirOffset, ListedEntries);
        BareCpu.push_back(CpuNow() - Cpu0);
        BareWall.push_back(Now() - Wall0);
    };
    for (int Round = 0; Round < Rounds; ++Round) {
        if (Round % 2 == 0) {
            Ours1();
            Bare1();
        } else {
            Bare1();
            Ours1();
        }
    }
    const double Wall = Median(OurWall) / Median(BareWall), Cpu = Median(OurCpu) / Median(BareCpu);
    Row("3", "list 100,000 entries into the window: wall", "ListArchive " + Ms(Median(OurWall)),
        "bare reads " + Ms(Median(BareWall)), Ratio(Wall), "<= 3x (goal 2x)", Judge(Wall, 3, 2));
    Row("3", "list 100,000 entries into the window: CPU", "ListArchive " + Ms(Median(OurCpu)),
        "bare reads " + Ms(Median(BareCpu)), Ratio(Cpu), "<= 3x (goal 2x)", Judge(Cpu, 3, 2));
    Row("3", "(info) ListArchive + the events it leaves, wall", Ms(Median(OurShown)),
        "bare reads " + Ms(Median(BareWall)), Ratio(Median(OurShown) / Median(BareWall)), "-", "-");
    Raw("3 ListArchive wall ms", OurWall, "%.2f", 1e3);
    Raw("3 bare reads wall ms", BareWall, "%.2f", 1e3);
    Raw("3 ListArchive cpu ms", OurCpu, "%.2f", 1e3);
    Raw("3 bare reads cpu ms", BareCpu, "%.2f", 1e3);
    Raw("3 ListArchive + events wall ms", OurShown, "%.2f", 1e3);
    return 0;
}

// One listing of Argv[2] and nothing else, for the profiler.
int ListOnce(int& Argc, char** Argv)
{
    auto App = OpenWindow(Argc, Argv);
    ListInWindow(Argv[2]);
    std::printf("%d rows\n", Form1->List1->Count());
    return 0;
}

// ---- 4: a header that claims 33.5 million entries -------------------------------------------

int ClaimChild(int& Argc, char** Argv)
{
    ::alarm(120);
    const std::string Pak = Argv[2];
    auto App = OpenWindow(Argc, Argv);
    const long Before = PeakRssKb();
    std::string Outcome = "listed";
    const double Start = Now();
    try {
        ListInWindow(Pak);
    } catch (const Exception& Error) {
        Outcome = Error.Message();
    }
    const double Took = Now() - Start;
    const long After = PeakRssKb();
    std::printf("%.9f %ld %ld %d %d %s\n", Took, Before, After, Form1->List1->Count(), Form1->p1->Max(),
                Outcome.c_str());
    return 0;
}

int BenchClaims(const std::string& Dir, int Rounds)
{
    std::vector<double> HugeTime, ZeroTime, HugePeak, ZeroPeak, HugeBefore, ZeroBefore;
    std::string HugeOutcome, ZeroOutcome;
    bool HugeFailedRight = true;
    for (int Round = 0; Round < Rounds; ++Round)
        for (const bool Huge : {true, false}) {
            const TRun Run = SpawnChecked({Self, "claim-child", Dir + (Huge ? "/claim-huge.pak" : "/claim-zero.pak")});
            double Took = 0;
            long Before = 0, After = 0;
            int Rows = 0, Max = 0, Used = 0;
            if (std::sscanf(Run.Out.c_str(), "%lf %ld %ld %d %d %n", &Took, &Before, &After, &Rows, &Max, &Used) < 5)
                Die("claim child gave: " + Run.Out);
            std::string Outcome = Run.Out.substr(static_cast<std::size_t>(Used));
            Outcome.erase(Outcome.find_last_not_of('\n') + 1);
            Outcome += " (rows " + std::to_string(Rows) + ", bar max " + std::to_string(Max) + ")";
            if (Huge) {
                HugeFailedRight = HugeFailedRight && Outcome.rfind("Read beyond end of file", 0) == 0;
                HugeOutcome = Outcome;
            } else
                ZeroOutcome = Outcome;
            (Huge ? HugeTime : ZeroTime).push_back(Took);
            (Huge ? HugePeak : ZeroPeak).push_back(double(After));
            (Huge ? HugeBefore : ZeroBefore).push_back(double(Before));
        }
    const double Difference = Median(HugePeak) - Median(ZeroPeak);
    Row("4", "ListArchive, 12-byte file claiming 33,554,431 entries: time to fail",
        Fmt("%.3f ms", Median(HugeTime) * 1e3), "0-entry claim " + Fmt("%.3f ms", Median(ZeroTime) * 1e3),
        Ratio(Median(HugeTime) / Median(ZeroTime)), "< 0.1 s",
        HugeFailedRight && Median(HugeTime) < 0.1 ? "pass" : "MISS");
    Row("4", "same: peak RSS of the child", Mib(Median(HugePeak)), "0-entry claim " + Mib(Median(ZeroPeak)),
        Fmt("%+.0f KiB", Difference), "flat (within 1 MiB)", std::abs(Difference) <= 1024 ? "pass" : "MISS");
    Row("4", "(info) outcomes", "\"" + HugeOutcome + "\"", "\"" + ZeroOutcome + "\"", "-",
        "fails with Read beyond end of file", HugeFailedRight ? "pass" : "MISS");
    Raw("4 huge claim ms", HugeTime, "%.3f", 1e3);
    Raw("4 zero claim ms", ZeroTime, "%.3f", 1e3);
    Raw("4 huge claim peak kB (before listing)", HugeBefore, "%.0f");
    Raw("4 huge claim peak kB (after)", HugePeak, "%.0f");
    Raw("4 zero claim peak kB (before listing)", ZeroBefore, "%.0f");
    Raw("4 zero claim peak kB (after)", ZeroPeak, "%.0f");
    return 0;
}

// ---- 5: start-up to the main window shown ---------------------------------------------------

// A child started by BenchStartup: what main() does up to the message loop, then waits for the
// window system to expose the main window and prints the monotonic clock.
int StartupChild(int& Argc, char** Argv)
{
    ::alarm(30);
    TApplication App(Argc, Argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show(); // what Run() does before the loop
    QWidget* Window = MainWindow();
    if (!Window)
        Die("no main window");
    while (!(Window->windowHandle() && Window->windowHandle()->isExposed()))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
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
    posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> Argv{const_cast<char*>(Program.c_str()), nullptr};
    pid_t Pid = 0;
    const double Start = Now();
    if (posix_spawn(&Pid, Program.c_str(), &Actions, nullptr, Argv.data(), environ) != 0)
        Die("cannot start " + Program);
    posix_spawn_file_actions_destroy(&Actions);
    double Found = 0;
    while (Now() - Start < 20) {
        const TRun Poll = Spawn({"xdotool", "search", "--onlyvisible", "--name", "^Vostrel$"}, true);
        if (WIFEXITED(Poll.Status) && WEXITSTATUS(Poll.Status) == 0 && !Poll.Out.empty()) {
            Found = Now() - Start;
            PollTimes.push_back(Poll.Wall);
            break;
        }
    }
    ::kill(Pid, SIGTERM);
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
    const auto Exposed = [] {
        const TRun Run = SpawnChecked({Self, "startup-child"});
        return std::atof(Run.Out.c_str()) - Run.Started;
    };
    std::vector<double> Polls;
    Exposed(); // the first start fills the font and shader caches
    RealProgramStartup(Program, Polls);
    Polls.clear();

    std::vector<double> Ours, Real;
    for (int Round = 0; Round < Rounds; ++Round) {
        Ours.push_back(Exposed());
        Real.push_back(RealProgramStartup(Program, Polls));
    }
    Row("5", "start-up to main window exposed (bench child: exec -> QWindow::isExposed, xvfb)", Ms(Median(Ours)), "-",
        "-", "< 0.3 s", Median(Ours) < 0.3 ? "pass" : "MISS");
    Row("5", "start-up of ui/vostrel, exec -> xdotool finds the visible window (xvfb)", Ms(Median(Real)),
        "one xdotool poll " + Ms(Median(Polls)), "-", "< 0.3 s", Median(Real) < 0.3 ? "pass" : "MISS");
    Raw("5 bench child ms", Ours, "%.1f", 1e3);
    Raw("5 ui/vostrel + xdotool ms", Real, "%.1f", 1e3);
    return 0;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: vostrel_bench generate DIR | extract DIR [ROUNDS] | peak DIR [ROUNDS] | list DIR [ROUNDS]\n"
                 "       | claims DIR [ROUNDS] | startup PROGRAM [ROUNDS] | list-once PAK\n");
    return 2;
}

int Dispatch(int& Argc, char** Argv)
{
    if (Argc < 2)
        return Usage();
    char Path[4096];
    const ssize_t Length = ::readlink("/proc/self/exe", Path, sizeof Path - 1);
    Self = Length > 0 ? std::string(Path, static_cast<std::size_t>(Length)) : Argv[0];
    const std::string Mode = Argv[1];
    const std::string Arg = Argc > 2 ? Argv[2] : "";
    if (Mode == "startup-child")
        return StartupChild(Argc, Argv);
    if (Mode == "peak-child" && Argc == 5)
        return PeakChild(Argc, Argv);
    if (Mode == "claim-child" && Argc == 3)
        return ClaimChild(Argc, Argv);
    if (Arg.empty())
        return Usage();
    if (Mode == "generate")
        return Generate(Arg);
    if (Mode == "extract")
        return BenchExtract(Argc, Argv, Arg, RoundsFrom(Argc, Argv, 3));
    if (Mode == "peak")
        return BenchPeak(Arg, RoundsFrom(Argc, Argv, 3));
    if (Mode == "list")
        return BenchList(Argc, Argv, Arg, RoundsFrom(Argc, Argv, 3));
    if (Mode == "list-once")
        return ListOnce(Argc, Argv);
    if (Mode == "claims")
        return BenchClaims(Arg, RoundsFrom(Argc, Argv, 3));
    if (Mode == "startup")
        return BenchStartup(Arg, RoundsFrom(Argc, Argv, 3));
    return Usage();
}

} // namespace

int main(int Argc, char** Argv)
{
    return Dispatch(Argc, Argv);
}
