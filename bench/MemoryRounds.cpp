// Repeated use in the real window: each round opens an archive through the File menu and the
// file dialog, extracts its first entry to a file, then extracts it to a folder that does not
// exist, which ends in the error box. The dialogs are answered by typing the name and pressing
// Enter, the box by pressing its OK button. Prints after each round the resident set size and
// the bytes the program holds from the allocator, both in KiB: "ROUND n RSS HEAP", and before
// the first round and after the last whether the accessibility bridge is on: "ACCESSIBLE 0|1".
//
//   vostrel_memory_rounds FOLDER [ROUNDS]
//
// FOLDER is scratch space for the archive and the extracted file.
#include "Application.h"
#include "Native.h"
#include "PakBuilder.h"
#include "Unit1.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <string>

#include <malloc.h>
#include <unistd.h>

namespace {

// Header, the data of three entries, then the directory.
std::string SampleArchive()
{
    TTestPak Pak;
    Pak.Entries = {{"maps/start.bsp", std::string(200000, 'a')},
                   {"progs/player.mdl", std::string(3000, 'b')},
                   {"sound/misc/null.wav", std::string(40, 'c')}};
    return Pak.Bytes();
}

long ResidentKiB()
{
    std::ifstream Statm("/proc/self/statm");
    long Pages = 0;
    long Resident = 0;
    Statm >> Pages >> Resident;
    return Resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Answers each file dialog with the next name, and each message box with OK.
class TAnswers {
public:
    TAnswers()
    {
        QObject::connect(&Timer_, &QTimer::timeout, [this] { Look(); });
        Timer_.start(2);
    }
    std::deque<std::string> Names;
    int Boxes = 0;
    int SettleMs = 150;

private:
    void Look()
    {
        for (QWidget* Window : QApplication::topLevelWidgets()) {
            if (!Window->isVisible() || Window->property("answered").toBool())
                continue;
            if (auto* Dialog = qobject_cast<QFileDialog*>(Window)) {
                auto* NameBox = Dialog->findChild<QLineEdit*>("fileNameEdit");
                if (!NameBox || Names.empty())
                    return;
                Dialog->setProperty("answered", true);
                const QString Answer = QString::fromStdString(Names.front());
                Names.pop_front();
                // Typed once the dialog has read its folder, as a person would.
                QTimer::singleShot(SettleMs, Dialog, [Dialog, NameBox, Answer] {
                    NameBox->setText(Answer);
                    QTest::keyClick(NameBox, Qt::Key_Return);
                    if (!Dialog->isVisible())
                        Dialog->setProperty("answered", false);
                });
                return;
            }
            if (auto* Box = qobject_cast<QMessageBox*>(Window)) {
                Box->setProperty("answered", true);
                ++Boxes;
                Box->button(QMessageBox::Ok)->click();
                if (!Box->isVisible())
                    Box->setProperty("answered", false);
                return;
            }
        }
    }
    QTimer Timer_;
};

void Choose(TMenuItem* Item)
{
    TNativeAccess::Item(*Item).Action->trigger();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vostrel_memory_rounds FOLDER [ROUNDS]\n");
        return 2;
    }
    const std::string Folder = argv[1];
    const int Rounds = argc > 2 ? std::atoi(argv[2]) : 100;
    const std::string Archive = Folder + "/sample.pak";
    std::ofstream(Archive, std::ios::binary) << SampleArchive();

    int One = 1;
    char* Name[] = {argv[0], nullptr};
    TApplication App(One, Name);
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    QApplication::processEvents();

    // Whether the toolkit's accessibility bridge is talking to an accessibility bus; asked for,
    // it is waited for, as it connects in the background.
    if (std::getenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        static_cast<void>(QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000));
    std::printf("ACCESSIBLE %d\n", QAccessible::isActive() ? 1 : 0);
    TAnswers Answers;
    int Failures = 0;
    QWidget* Main = TNativeAccess::Widget(*Form1)->window();
    for (int Round = 1; Round <= Rounds; ++Round) {
        // The main window is active again before each round, as the click that chooses the
        // command would make it after the last round's box.
        Main->activateWindow();
        static_cast<void>(QTest::qWaitForWindowActive(Main, 1000));
        Answers.Names = {Archive, Folder + "/out.bin", Folder + "/no such folder/out.bin"};
        const int BoxesBefore = Answers.Boxes;
        Choose(Form1->OpenPakFile1);
        Form1->List1->SetItemIndex(0);
        Choose(Form1->ExtractSelectedFile1);
        Choose(Form1->ExtractSelectedFile1);
        QApplication::processEvents();
        const bool Done = Form1->List1->Count() == 3 && Answers.Names.empty() && Answers.Boxes == BoxesBefore + 1;
        Failures += !Done;
        std::printf("ROUND %d %ld %zu\n", Round, ResidentKiB(), static_cast<std::size_t>(mallinfo2().uordblks / 1024));
        std::fflush(stdout);
    }
    std::printf("ACCESSIBLE %d\n", QAccessible::isActive() ? 1 : 0);
    std::printf("FAILED_ROUNDS %d\n", Failures);
    std::fflush(stdout);
    // Under a heap profiler: ends here, so what the rounds left is still held and counted.
    if (std::getenv("VOSTREL_ROUNDS_NO_TEARDOWN"))
        _exit(Failures ? 1 : 0);
    Form1->Close();
    return Failures ? 1 : 0;
}
