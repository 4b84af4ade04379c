#include "Application.h"

#include "Form.h"
#include "Native.h"
#include "SystemBox.h"
#include "ToolkitState.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdlib>
#include <string>

namespace {

// The program reads no arguments, so the toolkit gets none to read either: only the name the
// program was started by, kept for as long as the toolkit lives.
struct TToolkitArguments {
    int Count = 1;
    char* Values[2] = {nullptr, nullptr};
};
TToolkitArguments ToolkitArguments;

bool DisplayAvailable()
{
    const auto Set = [](const char* Name) {
        const char* Value = std::getenv(Name);
        return Value && *Value;
    };
    return Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

// Owns the toolkit, and is owned by the application object, never by a static: when the display
// goes away the toolkit ends the process with exit() from inside its own loop, and must not be
// destroyed under itself.
class TQtApplication final : public TApplicationPeer {
public:
    TQtApplication(int& Argc, char** Argv)
    {
        if (!DisplayAvailable())
            EndForWantOfADisplay(Argc > 0 ? Argv[0] : nullptr);
        if (!QApplication::instance()) {
            // On X11 a paint through a shared-memory image waits for the server to be done with
            // it, which costs more than sending the few pixels a bar step changes
            // (doc/performance.md); the window is small, so nothing it draws gains from sharing
            // memory. A user's own choice stands.
            ::setenv("QT_XCB_NO_MITSHM", "1", 0);
            LendTheToolkitARuntimeFolder();
            static std::string Fallback = FallbackProgramName;
            ToolkitArguments.Values[0] = Argc > 0 && Argv[0] ? Argv[0] : Fallback.data();
            Toolkit_ = new QApplication(ToolkitArguments.Count, ToolkitArguments.Values);
            QApplication::setStyle(NewPictureStyle());
            TakeTheRuntimeFolderBack();
        }
        KeepToolkitSettingsOffTheDisk();
    }
    ~TQtApplication() override
    {
        ForgetKeptBoxes();
        delete Toolkit_;
    }

    std::string ExecutablePath() const override { return FileNameToBytes(QCoreApplication::applicationFilePath()); }
    void Run(TForm&) override { QApplication::exec(); }
    void Quit() override { QCoreApplication::quit(); }
    void EndMouseCapture() override
    {
        if (QWidget* Grabber = QWidget::mouseGrabber())
            Grabber->releaseMouse();
    }
    void ShowErrorBox(const std::string& Title, const std::string& Text) override
    {
        const TLentBox Box(QMessageBox::Critical, QString::fromStdString(Title), QString::fromStdString(Text),
                           Qt::ApplicationModal);
        Box->exec();
    }

private:
    QApplication* Toolkit_ = nullptr;
};

} // namespace

std::unique_ptr<TApplicationPeer> NewApplicationPeer(TApplication&, int& Argc, char** Argv)
{
    return std::make_unique<TQtApplication>(Argc, Argv);
}

void CallWhenTheLoopRuns(void (*Call)())
{
    if (QCoreApplication* Toolkit = QCoreApplication::instance())
        QMetaObject::invokeMethod(Toolkit, Call, Qt::QueuedConnection);
    else
        Call();
}
