#pragma once
// The program's real main window in a child process, on the window system QT_QPA_PLATFORM names.
#include "Application.h"

#include <QObject>

#include <memory>
#include <string>

class QWidget;

// The application and its main window, shown, exposed by the window system and settled.
std::unique_ptr<TApplication> OpenWindow(int& Argc, char** Argv);
// Lets the toolkit lay out and paint what is pending, as the message loop would, and waits until
// the window system has drawn it.
void Settle();
QWidget* MainWindow();
// What the Open command does once the dialog has given it Pak.
void ListInWindow(const std::string& Pak);

// Counts a widget's paints.
class TPaintCount : public QObject {
public:
    explicit TPaintCount(QWidget* Widget);
    int Paints = 0;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};
