/*
 * Brings up the real main window in a child process, lists an archive in it and counts a widget's
 * paints. OpenWindow comes first, and its result has to be kept while Form1 is in use. TPaintCount
 * then watches one widget from outside, through an event filter.
 */
#include "Window.h"

#include "Listing.h"
#include "Unit1.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QWindow>

void Settle()
{
    for (int Pass = 0; Pass < 3; ++Pass) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QGuiApplication::sync();
}

QWidget* MainWindow()
{
    for (QWidget* Widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(Widget))
            return Widget;
    return nullptr;
}

std::unique_ptr<TApplication> OpenWindow(int& Argc, char** Argv)
{
    auto App = std::make_unique<TApplication>(Argc, Argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    QWidget* Window = MainWindow();
    // windowHandle() is null until the native window exists, so it is tested before isExposed().
    while (!(Window && Window->windowHandle() && Window->windowHandle()->isExposed()))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Settle();
    return App;
}

void ListInWindow(const std::string& Pak)
{
    PakFileName = Pak;
    ListArchive(Pak, *Form1->List1, *Form1->GroupBox1, *Form1->p1);
}

TPaintCount::TPaintCount(QWidget* Widget)
{
    Widget->installEventFilter(this);
}

bool TPaintCount::eventFilter(QObject*, QEvent* Event)
{
    if (Event->type() == QEvent::Paint)
        ++Paints;
    return false;
}
