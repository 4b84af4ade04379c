// 4: start-up to the main window shown, on the X display: a bench child that does what main()
// does, and the real program found by xdotool.
#include "Harness.h"
#include "Measurements.h"
#include "Unit1.h"
#include "Window.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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
    TChildReport Report;
    Report.Clock = Now();
    SendReport(Report);
    std::_Exit(0); // the teardown is no part of the start-up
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

} // namespace

int BenchStartup(const std::string& Program, int Rounds)
{
    if (!std::getenv("DISPLAY") || !BudgetsApply())
        Die("start-up needs an X display and QT_QPA_PLATFORM=xcb: run it under xvfb-run");
    Starting("start-up to the main window shown (" + std::to_string(Rounds) + " rounds, " + PlatformName() + ")");
    const auto Exposed = [] {
        TRun Run;
        const TChildReport Report = RunChild({"startup-child"}, &Run);
        return Report.Clock - Run.Started;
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
    bool Missed = Row("4", "start-up to the main window exposed (bench child: exec to QWindow::isExposed)",
                      Ms(Median(Ours)), "-", "-", "< 0.3 s", Median(Ours) < 0.3);
    Missed = Row("4", "start-up of ui/vostrel, exec to xdotool finding its visible window", Ms(Median(Real)),
                 "one xdotool poll " + Ms(Median(Polls)), "-", "< 0.3 s", Median(Real) < 0.3) ||
             Missed;
    Raw("4 bench child ms", Ours, "%.1f", 1e3);
    Raw("4 ui/vostrel + xdotool ms", Real, "%.1f", 1e3);
    return Missed ? 1 : 0;
}
