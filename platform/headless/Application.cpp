#include "Application.h"

#include "Exceptions.h"
#include "Form.h"
#include "HeadlessAccess.h"
#include "TextRules.h"

TApplication::TApplication(int& Argc, char** Argv) : TComponent(nullptr)
{
    Title_ = ApplicationTitleFromPath(Argc > 0 && Argv[0] ? Argv[0] : "vostrel");
    SetName("Application");
    Application = this;
}

TApplication::~TApplication()
{
    while (!Components().empty())
        delete Components().back();
    if (Application == this)
        Application = nullptr;
}

// There is no event to wait for: the main window is shown and the call returns.
void TApplication::Run()
{
    if (MainForm_)
        MainForm_->Show();
}

void TApplication::HandleException(const std::exception& Error)
{
    ShowException(Error);
}

void TApplication::ShowException(const std::exception& Error)
{
    Headless::Show(Headless::TBoxKind::ErrorBox, Title_, ErrorBoxText(Error.what()));
}
