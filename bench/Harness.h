#pragma once
// The benchmark's harness: clocks, child processes and the report each child sends back,
// medians, and the rows of the table with their verdicts.
#include <string>
#include <vector>

// Ends the benchmark with a message on the terminal.
[[noreturn]] void Die(const std::string& What);
std::string SystemError();

// The monotonic clock and this process's CPU time, in seconds.
double Now();
double CpuNow();
double Median(std::vector<double> Values);
// The peak resident size of this process image in KiB, which (unlike ru_maxrss) starts afresh
// at exec.
long PeakRssKb();

// What a child process measured, sent back on its standard output as named fields.
struct TChildReport {
    double Wall = 0; // seconds, timed inside the child
    double Cpu = 0;
    double Clock = 0;    // the monotonic clock at the moment the child reports on
    long PeakBefore = 0; // KiB, before and after the measured work
    long PeakAfter = 0;
    long long Size = -1; // the bytes an extraction wrote
    int Rows = 0;        // the list's rows afterwards
    int Max = 0;         // the bar's Max afterwards
    int ListPaints = 0;  // the list's paints while the handler ran
    int BarPaints = 0;   // the bar's paints while the handler ran
    std::string Outcome; // how a listing ended: "listed" or the error's message
    int Width = 0;       // the main window's size
    int Height = 0;
    std::string Mapped; // the shared libraries the process maps, separated by spaces
};
// Prints the report and flushes it.
void SendReport(const TChildReport& Report);

// A finished child process: timed from just before the spawn to the reaping.
struct TRun {
    double Started = 0;
    double Wall = 0;
    double Cpu = 0; // the child's user + system time
    int Status = 0;
    std::string Out;
    std::string Err;
    bool Succeeded() const;
};
TRun Spawn(const std::vector<std::string>& Args);
// Runs this program in one of its child modes, which must succeed, and reads its report.
TChildReport RunChild(const std::vector<std::string>& Args, TRun* Run = nullptr);
// This program, for the child modes.
extern std::string Self;

// Says on the terminal that a measurement starts.
void Starting(const std::string& What);
// The window system the window children use, as a user would name it.
std::string PlatformName();
// The budgets hold for the X11 platform; elsewhere the rows are for comparison only.
bool BudgetsApply();

std::string Fmt(const char* Format, double Value);
std::string Ms(double Seconds);
std::string Mib(double KiB);
std::string Ratio(double Value);

// One row of the table: its one budget, and the verdict against it ("-" where the budgets do
// not apply). Returns whether the row missed.
bool Row(const std::string& Number, const std::string& What, const std::string& Ours, const std::string& Reference,
         const std::string& Compare, const std::string& Budget, bool Met);
// A row with no budget.
void InfoRow(const std::string& Number, const std::string& What, const std::string& Ours, const std::string& Reference,
             const std::string& Compare);
// Every round's figure, in the order run.
void Raw(const std::string& What, const std::vector<double>& Values, const char* Format, double Scale = 1);

// The rounds a measurement was asked for in Argv[At], at least one.
int RoundsFrom(int Argc, char** Argv, int At);
