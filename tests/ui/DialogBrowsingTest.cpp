// The file dialog shown by both commands, browsing a folder whose files cannot be read without
// waiting: a FIFO nobody writes to and a file of a medium that never answers a read. The dialog
// has to list them and stay usable, so nothing of them may be read to show them.
#include "CaseName.h"
#include "Mounts.h"
#include "Window.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace {

// Should the window's thread block in a read the test cannot end, this frees it after a while
// (so the test ends at all) and notes that it had to: that is the failure.
class TWatchdog {
public:
    TWatchdog(std::chrono::seconds Limit, std::function<void()> Free)
        : Thread_([this, Limit, Free = std::move(Free)] {
              std::unique_lock Lock(Mutex_);
              if (Done_.wait_for(Lock, Limit, [this] { return Stopped_; }))
                  return;
              Fired_ = true;
              while (!Stopped_) {
                  Lock.unlock();
                  Free();
                  Lock.lock();
                  Done_.wait_for(Lock, std::chrono::milliseconds(100), [this] { return Stopped_; });
              }
          })
    {
    }
    ~TWatchdog() { Stop(); }
    // True when the window's thread had to be freed.
    bool Stop()
    {
        {
            const std::lock_guard Lock(Mutex_);
            Stopped_ = true;
        }
        Done_.notify_all();
        if (Thread_.joinable())
            Thread_.join();
        return Fired_;
    }

private:
    std::mutex Mutex_;
    std::condition_variable Done_;
    bool Stopped_ = false;
    bool Fired_ = false;
    std::thread Thread_;
};

QFileDialog* ShownFileDialog()
{
    for (QWidget* Window : QApplication::topLevelWidgets())
        if (auto* Dialog = qobject_cast<QFileDialog*>(Window); Dialog && Dialog->isVisible())
            return Dialog;
    return nullptr;
}

// The names the dialog lists in its folder, each once the dialog has told what kind of file it
// is (which is when the toolkit's own provider would have read it).
std::set<std::string> NamesShownWithTheirKind(QFileDialog& Dialog)
{
    std::set<std::string> Names;
    auto* View = Dialog.findChild<QListView*>("listView");
    auto* Model = Dialog.findChild<QFileSystemModel*>();
    if (!View || !Model)
        return Names;
    const QModelIndex Folder = View->rootIndex();
    for (int Row = 0; Row < Model->rowCount(Folder); ++Row) {
        const QModelIndex Item = Model->index(Row, 0, Folder);
        if (!Model->type(Item).isEmpty())
            Names.insert(Model->fileName(Item).toStdString());
    }
    return Names;
}

struct TDialogCase {
    const char* Name;
    void (*Start)();      // the user's way into the dialog
    bool ChoosesAllFiles; // the first filter entry would hide names without ".pak"
};

void PrintTo(const TDialogCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

const TDialogCase DialogCases[] = {
    {"the Open command's dialog", [] { TWindowTest::Choose(Form1->OpenPakFile1); }, true},
    {"the extraction's dialog, from a double-click on the empty list", [] { TWindowTest::DoubleClickBelowTheRows(); },
     false},
};

class DialogBrowsing : public ::testing::TestWithParam<TDialogCase> {
protected:
    void SetUp() override
    {
        PakFileName.clear();
        Form1 = new TForm1(Application);
        Form1->Show();
        QApplication::setActiveWindow(TNativeAccess::Widget(*Form1));
    }
    void TearDown() override
    {
        delete Form1;
        Form1 = nullptr;
        PakFileName.clear();
    }
};

TEST_P(DialogBrowsing, AFifoAndAFileThatNeverAnswersAreListedAndEscapeStillCloses)
{
    const auto& Case = GetParam();
    TScratchDir Dir;
    TMounts Mounts;
    ::mkdir((Dir / "source").c_str(), 0755);
    ::mkdir((Dir / "served").c_str(), 0755);
    WriteFile(Dir / "source/stalled", "bytes nobody gets");
    ASSERT_EQ(::mkfifo((Dir / "source/waiting").c_str(), 0644), 0);
    // Every read of the server waits as long as this file is there.
    WriteFile(Dir / "holding", "");
    MOUNT_OR_SKIP(
        Mounts.Serve({VOSTREL_TEST_FS, "--hold=0:1099511627776:" + (Dir / "holding"), Dir / "source", Dir / "served"},
                     Dir / "served"));
    const std::string Folder = Dir / "served";

    TWatchdog Watchdog(std::chrono::seconds(15), [&] {
        ::unlink((Dir / "holding").c_str());
        // A writer that comes and goes lets a reader of the FIFO see its end.
        const int Fifo = ::open((Folder + "/waiting").c_str(), O_RDWR | O_NONBLOCK);
        if (Fifo >= 0)
            ::close(Fifo);
    });

    enum class TStep { Opening, Browsing, Closing, Done };
    TStep Step = TStep::Opening;
    std::set<std::string> Listed;
    bool ClosedByEscape = false;
    QElapsedTimer Clock;
    Clock.start();
    QTimer User;
    User.setInterval(20);
    QObject::connect(&User, &QTimer::timeout, [&] {
        QFileDialog* Dialog = ShownFileDialog();
        // A step that does not come in a generous while is a failure, not a wait for good.
        if (Clock.elapsed() > 20'000) {
            ADD_FAILURE() << "the dialog did not get on";
            if (Dialog)
                Dialog->reject();
            Step = TStep::Done;
        }
        if (!Dialog || Step == TStep::Done)
            return;
        if (Step == TStep::Opening) {
            if (Case.ChoosesAllFiles) {
                auto* Types = Dialog->findChild<QComboBox*>("fileTypeCombo");
                ASSERT_TRUE(Types);
                Types->setCurrentIndex(Types->count() - 1);
                emit Types->activated(Types->currentIndex());
            }
            auto* NameBox = Dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_TRUE(NameBox);
            NameBox->setText(QString::fromStdString(Folder + "/"));
            QTest::keyClick(NameBox, Qt::Key_Return);
            Step = TStep::Browsing;
            return;
        }
        if (Step == TStep::Browsing) {
            Listed = NamesShownWithTheirKind(*Dialog);
            if (Listed.count("stalled"))
                Step = TStep::Closing;
            return;
        }
        QTest::keyClick(Dialog, Qt::Key_Escape);
        const QDeadlineTimer Second(1000);
        while (Dialog->isVisible() && !Second.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        ClosedByEscape = !Dialog->isVisible();
        if (!ClosedByEscape)
            Dialog->reject();
        Step = TStep::Done;
    });
    User.start();
    Case.Start();
    User.stop();

    EXPECT_FALSE(Watchdog.Stop()) << "the window stopped answering: something read a file to show it";
    // The toolkit's dialog lists no named pipe, socket or device, as ever; the FIFO is still in
    // the folder it reads.
    EXPECT_EQ(Listed, std::set<std::string>{"stalled"});
    EXPECT_TRUE(ClosedByEscape) << "Escape did not close the dialog within a second";
    EXPECT_EQ(Form1->List1->Count(), 0);
    EXPECT_EQ(PakFileName, "");
}

INSTANTIATE_TEST_SUITE_P(Commands, DialogBrowsing, ::testing::ValuesIn(DialogCases),
                         [](const auto& Info) { return CaseName(Info.param.Name); });

} // namespace
