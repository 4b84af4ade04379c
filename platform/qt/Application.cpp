#include "Application.h"

#include "Exceptions.h"
#include "Form.h"
#include "NativeAccess.h"
#include "SystemBox.h"
#include "TextRules.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<QApplication> Toolkit;

// The program reads no arguments, so the toolkit gets none to read either: only the name the
// program was started by, kept for as long as the toolkit lives.
struct TToolkitArguments {
    int Count = 1;
    char* Values[2] = {nullptr, nullptr};
};
TToolkitArguments ToolkitArguments;
char DefaultName[] = "vostrel";

// The program keeps nothing between runs, but the toolkit's file dialog reads and writes its
// history, last folder and view in the user's settings. They go to a folder of this process
// instead, removed when the program ends.
std::unique_ptr<QTemporaryDir> ToolkitSettings;

void KeepToolkitSettingsToThisRun()
{
    ToolkitSettings = std::make_unique<QTemporaryDir>();
    for (const auto Format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(Format, QSettings::UserScope, ToolkitSettings->path());
}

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
        ToolkitArguments.Values[0] = Argc > 0 && Argv[0] ? Argv[0] : DefaultName;
        Toolkit = std::make_unique<QApplication>(ToolkitArguments.Count, ToolkitArguments.Values);
    }
    KeepToolkitSettingsToThisRun();
    Start(FileNameToBytes(QCoreApplication::applicationFilePath()));
}

TApplication::~TApplication()
{
    // The forms go before the toolkit they are drawn with.
    Finish();
    Toolkit.reset();
    ToolkitSettings.reset();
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
