// 4: start-up to the main window on the screen and painted, against an empty main window of the
// toolkit of the same size, each a fresh process started as a user starts one; and the real
// program found by xdotool on X11.
#include "Harness.h"
#include "Measurements.h"
#include "Unit1.h"
#include "Window.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWindow>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::set<std::string> MappedLibraries()
{
    std::set<std::string> Paths;
    std::ifstream Maps("/proc/self/maps");
    for (std::string Line; std::getline(Maps, Line);) {
        const auto Slash = Line.find('/');
        if (Slash != std::string::npos && Line.find(".so", Slash) != std::string::npos)
            Paths.insert(Line.substr(Slash));
    }
    return Paths;
}

// Waits until the window system has exposed the window and the window has painted itself into
// it, then reports the monotonic clock, the window's size, the peak and what the process maps.
[[noreturn]] void ReportWhenPainted(QWidget* Window)
{
    TPaintCount Painted(Window);
    while (!(Window->windowHandle() && Window->windowHandle()->isExposed()) || Painted.Paints == 0)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QGuiApplication::sync();
    TChildReport Report;
    Report.Clock = Now();
    Report.PeakAfter = PeakRssKb();
    Report.Width = Window->width();
    Report.Height = Window->height();
    for (const std::string& Path : MappedLibraries())
        Report.Mapped += (Report.Mapped.empty() ? "" : " ") + Path;
    SendReport(Report);
    std::_Exit(0); // the teardown is no part of the start-up
}

} // namespace

// What main() does up to the message loop.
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
    ReportWhenPainted(Window);
}

// The toolkit's empty main window of the size given, and nothing else; with "menu", a menu bar
// holding our two menus' captions in it and no more.
int EmptyWindowChild(int& Argc, char** Argv)
{
    ::alarm(30);
    const int Width = std::atoi(Argv[2]), Height = std::atoi(Argv[3]);
    const bool WithMenu = Argc == 5 && std::string(Argv[4]) == "menu";
    int Count = 1;
    QApplication App(Count, Argv);
    QMainWindow Window;
    if (WithMenu) {
        Window.menuBar()->addMenu(QStringLiteral("&File"));
        Window.menuBar()->addMenu(QStringLiteral("Help"));
    }
    Window.resize(Width, Height);
    Window.show();
    ReportWhenPainted(&Window);
}

namespace {

// Starts the real program and polls the X server for its visible window; the figure is the end
// of the first poll that finds it, so it is late by at most one poll.
double RealProgramStartup(const std::string& Program, std::vector<double>& PollTimes)
{
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> Argv{const_cast<char*>(Program.c_str()), nullptr};
    pid_t Pid = 0;
    const double Start = Now();
    if (posix_spawn(&Pid, Program.c_str(), &Actions, nullptr, Argv.data(), environ) != 0)
        Die("cannot start " + Program + SystemError());
    posix_spawn_file_actions_destroy(&Actions);
    double Found = 0;
    while (Now() - Start < 20) {
        const TRun Poll = Spawn({"xdotool", "search", "--onlyvisible", "--name", "^Vostrel$"});
        if (Poll.Succeeded() && !Poll.Out.empty()) {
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

struct TStart {
    double Wall = 0; // from just before the spawn to the window painted
    double Cpu = 0;  // the whole process's user + system time
    TChildReport Report;
};

TStart Start(const std::vector<std::string>& Child)
{
    TStart Started;
    TRun Run;
    Started.Report = RunChild(Child, &Run);
    Started.Wall = Started.Report.Clock - Run.Started;
    Started.Cpu = Run.Cpu;
    return Started;
}

std::set<std::string> Words(const std::string& Text)
{
    std::istringstream In(Text);
    std::set<std::string> Set;
    for (std::string Word; In >> Word;)
        Set.insert(Word);
    return Set;
}

// What the first maps that the second does not, by file name.
std::string MappedOnlyBy(const TChildReport& First, const TChildReport& Second)
{
    const auto Theirs = Words(Second.Mapped);
    std::string Only;
    for (const std::string& Path : Words(First.Mapped))
        if (!Theirs.count(Path))
            Only += (Only.empty() ? "" : ", ") + Path.substr(Path.rfind('/') + 1);
    return Only.empty() ? "nothing" : Only;
}

} // namespace

int BenchStartup(const std::string& Program, int Rounds)
{
    if (!BudgetsApply())
        Die("start-up needs a display and QT_QPA_PLATFORM=xcb or wayland: run it under xvfb-run or in a Wayland "
            "session");
    const bool OnX11 = PlatformName() == "X11";
    Starting("start-up to the main window painted, against an empty main window of the same size (" +
             std::to_string(Rounds) + " rounds, " + PlatformName() + ")");
    // The first starts fill the font and shader caches; ours tells the empty window its size.
    const TStart First = Start({"startup-child"});
    const std::vector<std::string> Empty{"empty-window-child", std::to_string(First.Report.Width),
                                         std::to_string(First.Report.Height)};
    const TStart FirstEmpty = Start(Empty);

    std::vector<std::string> WithMenu = Empty;
    WithMenu.push_back("menu");

    std::vector<double> OurWall, EmptyWall, WallRatio, CpuRatio, OurPeak, EmptyPeak, MenuWallRatio, MenuCpuRatio;
    for (int Round = 0; Round < Rounds; ++Round) {
        // Each side first in turn.
        TStart Ours, Bare, Menu;
        const std::function<void()> Sides[] = {[&] { Ours = Start({"startup-child"}); }, [&] { Bare = Start(Empty); },
                                               [&] { Menu = Start(WithMenu); }};
        for (int Side = 0; Side < 3; ++Side)
            Sides[(Side + Round) % 3]();
        MenuWallRatio.push_back(Ours.Wall / Menu.Wall);
        MenuCpuRatio.push_back(Ours.Cpu / Menu.Cpu);
        OurWall.push_back(Ours.Wall);
        EmptyWall.push_back(Bare.Wall);
        WallRatio.push_back(Ours.Wall / Bare.Wall);
        CpuRatio.push_back(Ours.Cpu / Bare.Cpu);
        OurPeak.push_back(double(Ours.Report.PeakAfter));
        EmptyPeak.push_back(double(Bare.Report.PeakAfter));
    }
    const double Wall = Median(WallRatio), Cpu = Median(CpuRatio);
    const std::string Size = std::to_string(First.Report.Width) + "x" + std::to_string(First.Report.Height);
    bool Missed = Row("4", "start-up, exec to the main window painted: wall", Ms(Median(OurWall)),
                      "empty main window " + Size + " " + Ms(Median(EmptyWall)), Ratio(Wall), "<= 1.10x", Wall <= 1.1);
    Missed =
        Row("4", "the same: CPU user+sys of the whole process", "-", "-", Ratio(Cpu), "<= 1.10x", Cpu <= 1.1) || Missed;
    InfoRow("4", "the same: peak RSS", Mib(Median(OurPeak)), Mib(Median(EmptyPeak)), "-");
    InfoRow("4", "the same against the toolkit's main window with a menu bar of our two captions: wall, CPU", "-", "-",
            Ratio(Median(MenuWallRatio)) + ", " + Ratio(Median(MenuCpuRatio)));
    InfoRow("4", "libraries mapped by ours, not by the empty window", MappedOnlyBy(First.Report, FirstEmpty.Report),
            "-", "-");
    InfoRow("4", "libraries mapped by the empty window, not by ours", MappedOnlyBy(FirstEmpty.Report, First.Report),
            "-", "-");
    Raw("4 start-up wall ratio per round", WallRatio, "%.3f");
    Raw("4 start-up CPU ratio per round", CpuRatio, "%.3f");
    Raw("4 start-up ms", OurWall, "%.1f", 1e3);
    Raw("4 empty window ms", EmptyWall, "%.1f", 1e3);

    if (OnX11) {
        std::vector<double> Polls, Real;
        RealProgramStartup(Program, Polls);
        Polls.clear();
        for (int Round = 0; Round < Rounds; ++Round)
            Real.push_back(RealProgramStartup(Program, Polls));
        InfoRow("4", "start-up of ui/vostrel, exec to xdotool finding its visible window", Ms(Median(Real)),
                "one xdotool poll " + Ms(Median(Polls)), "-");
        Raw("4 ui/vostrel + xdotool ms", Real, "%.1f", 1e3);
    }
    return Missed ? 1 : 0;
}
