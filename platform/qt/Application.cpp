#include "Application.h"

#include "Exceptions.h"
#include "Form.h"
#include "NativeAccess.h"
#include "SystemBox.h"
#include "TextRules.h"
#include "ToolkitState.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Owned by the application object, never by a static: when the display goes away the toolkit
// ends the process with exit() from inside its own loop, and must not be destroyed under itself.
QApplication* Toolkit = nullptr;

// The program reads no arguments, so the toolkit gets none to read either: only the name the
// program was started by, kept for as long as the toolkit lives.
struct TToolkitArguments {
    int Count = 1;
    char* Values[2] = {nullptr, nullptr};
};
TToolkitArguments ToolkitArguments;
char DefaultName[] = "vostrel";

bool DisplayAvailable()
{
    const auto Set = [](const char* Name) {
        const char* Value = std::getenv(Name);
        return Value && *Value;
    };
    return Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

} // namespace

TApplication::TApplication(int& Argc, char** Argv) : TComponent(nullptr)
{
    if (!DisplayAvailable()) {
        std::fprintf(stderr, "%s needs a graphical display; without one, run it as: xvfb-run -a %s\n",
                     Argc > 0 ? Argv[0] : "vostrel", Argc > 0 ? Argv[0] : "vostrel");
        std::exit(1);
    }
    if (!QApplication::instance()) {
        KeepToolkitRuntimeToThisProcess();
        ToolkitArguments.Values[0] = Argc > 0 && Argv[0] ? Argv[0] : DefaultName;
        Toolkit = new QApplication(ToolkitArguments.Count, ToolkitArguments.Values);
    }
    KeepToolkitSettingsOffTheDisk();
    Start(FileNameToBytes(QCoreApplication::applicationFilePath()));
}

TApplication::~TApplication()
{
    // The forms go before the toolkit they are drawn with.
    Finish();
    delete Toolkit;
    Toolkit = nullptr;
}

void TApplication::Run()
{
    if (!MainForm_)
        return;
    MainForm_->Show();
    QApplication::exec();
}

void TApplication::HandleException(const std::exception& Error)
{
    if (QWidget* Grabber = QWidget::mouseGrabber())
        Grabber->releaseMouse();
    ShowException(Error);
}

void TApplication::ShowException(const std::exception& Error)
{
    TSystemBox Box(QMessageBox::Critical, QString::fromStdString(Title_),
                   QString::fromStdString(ErrorBoxText(Error.what())), Qt::ApplicationModal);
    const QPointer<QWidget> WasActive = QApplication::activeWindow();
    Box.exec();
    if (WasActive)
        WasActive->activateWindow();
}
