// While a command runs, the bar is drawn at most once a display frame, and still at every frame
// while its filled part moves; once the command ends, or fails into the error box, the window
// shows exactly where it stands.
#include "FrameClock.h"
#include "HostileMedium.h"
#include "Mounts.h"
#include "PakBuilder.h"
#include "RunHandler.h"
#include "Window.h"

#include <QProgressBar>
#include <QScreen>

#include <chrono>
#include <set>

#include <sys/stat.h>

namespace {

using std::chrono::milliseconds;
using TTime = std::chrono::steady_clock::time_point;

QProgressBar* NativeBar()
{
    return static_cast<QProgressBar*>(TNativeAccess::Widget(*Form1->p1));
}

// Every paint the toolkit's bar really made: the position it drew and when (by Clock, if any).
class TBarPaints : public QObject {
public:
    struct TPaint {
        int Position;
        int Max;
        TTime At;
    };
    explicit TBarPaints(const TTestClock* Clock = nullptr) : Clock_(Clock)
    {
        QApplication::processEvents(); // what the window had to paint before is not counted
        NativeBar()->installEventFilter(this);
    }
    std::vector<TPaint> Paints;

    // The paints of a range of Max steps: a dialog shown before the command may have the window
    // repainted as it was.
    std::vector<TPaint> Of(int Max) const
    {
        std::vector<TPaint> Of;
        for (const TPaint& Paint : Paints)
            if (Paint.Max == Max)
                Of.push_back(Paint);
        return Of;
    }

    std::set<int> DistinctPositions() const
    {
        std::set<int> Positions;
        for (const TPaint& Paint : Paints)
            Positions.insert(Paint.Position);
        return Positions;
    }

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint)
            Paints.push_back({NativeBar()->value(), NativeBar()->maximum(),
                              Clock_ ? Clock_->Now : std::chrono::steady_clock::now()});
        return false;
    }

private:
    const TTestClock* Clock_;
};

// How many pixels of the bar are filled on the screen, read back from what the window drew.
int FilledOnScreen()
{
    QWidget* Bar = NativeBar();
    const QPoint At = Bar->mapTo(Bar->window(), QPoint(0, 0));
    const QImage Shown = Bar->window()
                             ->windowHandle()
                             ->screen()
                             ->grabWindow(Bar->window()->winId(), At.x(), At.y(), Bar->width(), Bar->height())
                             .toImage();
    const QRgb Fill = Bar->palette().color(QPalette::Highlight).rgb();
    int Filled = 0;
    for (int X = 0; X < Shown.width(); ++X)
        Filled += Shown.pixel(X, Shown.height() / 2) == Fill;
    return Filled;
}

// The bar's 305 pixels hold a frame of 1 around the filled part.
int FilledFor(int Position, int Max)
{
    return static_cast<int>(static_cast<long long>(Position) * (NativeBar()->width() - 2) / Max);
}

using BarFrames = TWindowTest;

TEST_F(BarFrames, WhileAHandlerStepsTheBarItIsDrawnOnceAFrameAndAtEveryFrame)
{
    const struct TCase {
        const char* Name;
        milliseconds Step; // the time each step of the command takes
    } Cases[] = {
        {"many steps a frame", milliseconds(1)},
        {"a few steps a frame", milliseconds(4)},
        {"a step every second frame", milliseconds(40)},
    };
    for (const TCase& Case : Cases) {
        TTestClock Clock;
        TProgressBar& Bar = *Form1->p1;
        Bar.SetPosition(0);
        Bar.SetMax(100); // every step moves the filled part, by 3 pixels
        TBarPaints Drawn(&Clock);
        const TTime Start = Clock.Now;
        std::vector<int> Followed;
        std::size_t Inside = 0;
        RunHandler(
            [&](TObject*) {
                for (int Step = 1; Step <= 100; ++Step) {
                    Clock.Now += Case.Step;
                    Bar.StepBy(1);
                    Followed.push_back(Bar.Position());
                }
                Inside = Drawn.Paints.size();
            },
            nullptr);
        const TTime End = Clock.Now;

        std::vector<int> Expected(100);
        for (int Step = 1; Step <= 100; ++Step)
            Expected[static_cast<std::size_t>(Step - 1)] = Step;
        EXPECT_EQ(Followed, Expected) << Case.Name << ": Position lags behind the steps";
        ASSERT_GE(Inside, 1u) << Case.Name;
        EXPECT_LT(Drawn.Paints[0].At - Start, DisplayFrame + Case.Step)
            << Case.Name << ": the first frame was not drawn";
        int TooSoon = 0;
        int TooLate = 0;
        TTime Last = Drawn.Paints[0].At;
        for (std::size_t k = 1; k < Inside; ++k) {
            const auto Gap = Drawn.Paints[k].At - Last;
            TooSoon += Gap < DisplayFrame;
            TooLate += Gap >= DisplayFrame + Case.Step;
            Last = Drawn.Paints[k].At;
        }
        EXPECT_EQ(TooSoon, 0) << Case.Name << ": paints within a frame of the one before";
        EXPECT_EQ(TooLate, 0) << Case.Name << ": frames passed without a paint";
        EXPECT_LT(End - Last, DisplayFrame + Case.Step) << Case.Name << ": the end of the command was not drawn";
        EXPECT_EQ(Drawn.Paints.back().Position, 100) << Case.Name;
        EXPECT_EQ(NativeBar()->value(), 100) << Case.Name;
        EXPECT_EQ(FilledOnScreen(), FilledFor(100, 100)) << Case.Name;
    }
}

TEST_F(BarFrames, TheErrorBoxAndTheEndOfTheCommandShowTheBarWhereTheCommandLeftIt)
{
    // A directory that claims 100 entries and ends after 40; then a whole one of 200, started
    // with the bar still at 40 of 100.
    TTestPak Cut;
    for (int i = 0; i < 40; ++i)
        Cut.Entries.push_back({"cut" + std::to_string(i), ""});
    Cut.DirLength = 100 * 64;
    WriteFile(Dir / "cut.pak", Cut.Bytes());
    TTestPak Whole;
    for (int i = 0; i < 200; ++i)
        Whole.Entries.push_back({"whole" + std::to_string(i), ""});
    WriteFile(Dir / "whole.pak", Whole.Bytes());

    TTestClock Clock; // no frame ever passes: the first change is drawn at once, the rest held
    int ShownUnderTheBox = -1;
    int FilledUnderTheBox = -1;
    User.BeforeClosingBox = [&](const TBoxSeen&) {
        ShownUnderTheBox = NativeBar()->value();
        FilledUnderTheBox = FilledOnScreen();
        return true;
    };
    Open(Dir / "cut.pak");
    EXPECT_EQ(User.Texts(), std::vector<std::string>{"Read beyond end of file."});
    EXPECT_EQ(Form1->p1->Position(), 40);
    EXPECT_EQ(ShownUnderTheBox, 40);
    EXPECT_EQ(FilledUnderTheBox, FilledFor(40, 100));

    TBarPaints Drawn(&Clock);
    Open(Dir / "whole.pak");
    const auto OfTheListing = Drawn.Of(200);
    ASSERT_EQ(OfTheListing.size(), 1u) << "the listing's steps all fell in one frame";
    EXPECT_EQ(OfTheListing[0].Position, 0) << "the end, drawn once the handler ended";
    EXPECT_EQ(NativeBar()->maximum(), 200);
    EXPECT_EQ(FilledOnScreen(), 0);
}

// A medium that takes about 30 ms for each piece of 64 KiB: a copy of 2 s.
TEST_F(BarFrames, ACopyFromASlowMediumMovesTheBarAsItGoes)
{
    const std::string Data = SlowCopyData();
    const TTestPak Pak = SlowCopyPak(Data);
    ASSERT_EQ(::mkdir((Dir / "source").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((Dir / "served").c_str(), 0755), 0);
    WriteFile(Dir / "source/slow.pak", Pak.Bytes());
    TMounts Mounts;
    MOUNT_OR_SKIP(Mounts.Serve(
        {VOSTREL_TEST_FS, "--slow=30000:12:" + std::to_string(12 + Data.size()), Dir / "source", Dir / "served"},
        Dir / "served"));

    Open(Dir / "served/slow.pak");
    ASSERT_EQ(Form1->List1->Count(), 64);
    TBarPaints Drawn;
    User.WillType(Dir / "slow.bsp");
    const auto Started = std::chrono::steady_clock::now();
    DoubleClickRow(0);
    const auto Took = std::chrono::steady_clock::now() - Started;

    EXPECT_EQ(ReadFile(Dir / "slow.bsp"), Data);
    EXPECT_EQ(Form1->p1->Position(), 0);
    std::set<int> Moved = Drawn.DistinctPositions();
    Moved.erase(0);
    EXPECT_GE(Moved.size(), 20u) << "the bar was drawn at " << Moved.size() << " positions in "
                                 << std::chrono::duration_cast<milliseconds>(Took).count() << " ms";
    EXPECT_TRUE(User.Boxes().empty());
}

} // namespace
