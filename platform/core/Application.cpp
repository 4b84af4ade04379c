// What the application object does the same on every backend: the main form and the handler
// runner that lets nothing escape into the toolkit's loop.
#include "Application.h"

#include "Backend.h"
#include "Exceptions.h"

#include "TextRules.h"

TApplication* Application = nullptr;

void TApplication::Start(const std::string& ExecutablePath)
{
    Title_ = ApplicationTitleFromPath(ExecutablePath);
    SetName("Application");
    Application = this;
}

void TApplication::Finish()
{
    while (!Components().empty())
        delete Components().back();
    if (Application == this)
        Application = nullptr;
}

void TApplication::AddForm(TForm* Form)
{
    if (!MainForm_)
        MainForm_ = Form;
}

void TApplication::Dispatch(const TNotifyEvent& Handler, TObject* Sender)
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
        HandleException(Error);
    } catch (...) {
        ShowHeldPaints();
        HandleException(Exception("Unexpected error"));
    }
    ShowHeldPaints();
}

void RunHandler(const TNotifyEvent& Handler, TObject* Sender)
{
    Application->Dispatch(Handler, Sender);
}
