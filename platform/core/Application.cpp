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
    try {
        Handler(Sender);
    } catch (const std::exception& Error) {
        HandleException(Error);
    } catch (...) {
        HandleException(Exception("Unexpected error"));
    }
}

void RunHandler(const TNotifyEvent& Handler, TObject* Sender)
{
    Application->Dispatch(Handler, Sender);
}
