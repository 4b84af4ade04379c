// The toolkit alone, none of the program's code: the same rounds of a file dialog, a name typed
// into it and a message box, in the real window, each kind of round by itself, so what the
// toolkit keeps of each can be told from what the program adds. Prints after each round the
// resident set size and the bytes held from the allocator, both in KiB: "ROUND n RSS HEAP".
//
//   vostrel_toolkit_rounds KIND FOLDER [ROUNDS]
//
// KIND is one of:
//   dialog-made   a file dialog made, shown, answered with a name and deleted each round
//   dialog-kept   one file dialog for every round, shown and answered with a name
//   box-made      an error box made, shown, closed and deleted each round
//   box-kept      one error box for every round, shown and closed
//   selection     one tree of five rows, shown, and three of its rows selected in turn each round
// FOLDER holds the few files the dialog lists.
#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <malloc.h>
#include <unistd.h>

namespace {

long ResidentKiB()
{
    std::ifstream Statm("/proc/self/statm");
    long Pages = 0;
    long Resident = 0;
    Statm >> Pages >> Resident;
    return Resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Types Name into the dialog once it has read its folder and presses Enter, as a person would.
void Answer(QFileDialog& Dialog, const QString& Name)
{
    QTimer::singleShot(150, &Dialog, [&Dialog, Name] {
        auto* NameBox = Dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        NameBox->setText(Name);
        QTest::keyClick(NameBox, Qt::Key_Return);
    });
}

void Close(QMessageBox& Box)
{
    QTimer::singleShot(50, &Box, [&Box] { Box.button(QMessageBox::Ok)->click(); });
}

std::unique_ptr<QFileDialog> NewDialog(QWidget* Parent, const QString& Folder)
{
    auto Dialog = std::make_unique<QFileDialog>(Parent);
    Dialog->setOption(QFileDialog::DontUseNativeDialog);
    Dialog->setFileMode(QFileDialog::AnyFile);
    Dialog->setViewMode(QFileDialog::List);
    Dialog->setDirectory(Folder);
    return Dialog;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: vostrel_toolkit_rounds KIND FOLDER [ROUNDS]\n");
        return 2;
    }
    const std::string Kind = argv[1];
    const QString Folder = QString::fromLocal8Bit(argv[2]);
    const int Rounds = argc > 3 ? std::atoi(argv[3]) : 100;
    for (const char* Name : {"sample.pak", "out.bin", "other.txt"})
        std::ofstream((Folder + "/" + Name).toStdString()) << "x";

    int One = 1;
    char* Name[] = {argv[0], nullptr};
    QApplication App(One, Name);
    QMainWindow Window;
    Window.resize(306, 164);
    Window.show();
    static_cast<void>(QTest::qWaitForWindowActive(&Window));

    std::unique_ptr<QFileDialog> KeptDialog;
    std::unique_ptr<QMessageBox> KeptBox;
    QStandardItemModel Rows(5, 1);
    QTreeView Tree;
    std::function<void()> Round;
    if (Kind == "dialog-made")
        Round = [&] {
            auto Dialog = NewDialog(&Window, Folder);
            Answer(*Dialog, Folder + "/out.bin");
            Dialog->exec();
        };
    else if (Kind == "dialog-kept")
        Round = [&] {
            if (!KeptDialog)
                KeptDialog = NewDialog(&Window, Folder);
            Answer(*KeptDialog, Folder + "/out.bin");
            KeptDialog->exec();
        };
    else if (Kind == "box-made")
        Round = [&] {
            QMessageBox Box(QMessageBox::Critical, "Error", "Invalid filename.", QMessageBox::Ok);
            Close(Box);
            Box.exec();
        };
    else if (Kind == "box-kept")
        Round = [&] {
            if (!KeptBox)
                KeptBox =
                    std::make_unique<QMessageBox>(QMessageBox::Critical, "Error", "Invalid filename.", QMessageBox::Ok);
            Close(*KeptBox);
            KeptBox->exec();
        };
    else if (Kind == "selection") {
        Tree.setModel(&Rows);
        Tree.show();
        Round = [&] {
            for (const int Row : {0, 2, 4})
                Tree.selectionModel()->select(Rows.index(Row, 0), QItemSelectionModel::ClearAndSelect);
            QApplication::processEvents();
        };
    } else {
        std::fprintf(stderr, "unknown kind %s\n", Kind.c_str());
        return 2;
    }

    std::printf("ACCESSIBLE %d\n", QAccessible::isActive() ? 1 : 0);
    for (int i = 1; i <= Rounds; ++i) {
        Round();
        // Back to the main window before the next round, as a person's click would bring it.
        Window.activateWindow();
        static_cast<void>(QTest::qWaitForWindowActive(&Window, 1000));
        std::printf("ROUND %d %ld %zu\n", i, ResidentKiB(), static_cast<std::size_t>(mallinfo2().uordblks / 1024));
        std::fflush(stdout);
    }
    return 0;
}
