// What the application object does the same on every backend: the title, the main form, the
// error box's text and the handler runner that lets nothing escape into the toolkit's loop.
#include "Application.h"

#include "Backend.h"
#include "DisplayFrame.h"
#include "Exceptions.h"
#include "FocusKept.h"
#include "Form.h"
#include "TextRules.h"

#include <cstdio>
#include <cstdlib>

TApplication* Application = nullptr;

TApplication::TApplication(int& Argc, char** Argv) : TComponent(nullptr)
{
    Peer_ = NewApplicationPeer(*this, Argc, Argv);
    Title_ = ApplicationTitleFromPath(Peer_->ExecutablePath());
    SetName("Application");
    Application = this;
}

TApplication::~TApplication()
{
    // The forms go before the toolkit they are drawn with.
    while (!Components().empty())
        delete Components().back();
    if (Application == this)
        Application = nullptr;
    Peer_.reset();
}

void TApplication::Run()
{
    if (!MainForm_)
        return;
    MainForm_->Show();
    Peer_->Run(*MainForm_);
}

void TApplication::Terminate()
{
    Peer_->Quit();
}

void TApplication::HandleException(const std::exception& Error)
{
    Peer_->EndMouseCapture();
    ShowException(Error);
}

void TApplication::ShowException(const std::exception& Error)
{
    const TFocusKept Kept;
    Peer_->ShowErrorBox(Title_, ErrorBoxText(Error.what()));
}

void TApplication::AddForm(TForm* Form)
{
    if (!MainForm_)
        MainForm_ = Form;
}

void EndForWantOfADisplay(const char* Program)
{
    const char* Name = Program && *Program ? Program : FallbackProgramName;
    std::fprintf(stderr, "%s needs a graphical display; without one, run it as: xvfb-run -a %s\n", Name, Name);
    std::exit(1);
}

void RunHandler(const TNotifyEvent& Handler, TObject* Sender)
{
    if (!Handler)
        return;
    const THandlerRunning Running;
    // What the frames held back is drawn before the error box shows the window as the failure
    // left it, and once the handler has ended.
    try {
        Handler(Sender);
    } catch (const std::exception& Error) {
        ShowHeldPaints();
        Application->HandleException(Error);
    } catch (...) {
        ShowHeldPaints();
        Application->HandleException(Exception("Unexpected error"));
    }
    ShowHeldPaints();
}
