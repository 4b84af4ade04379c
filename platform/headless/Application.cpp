#include "Application.h"

#include "Exceptions.h"
#include "Form.h"
#include "HeadlessAccess.h"
#include "TextRules.h"

TApplication::TApplication(int& Argc, char** Argv) : TComponent(nullptr)
{
    Start(Argc > 0 && Argv[0] ? Argv[0] : "vostrel");
}

TApplication::~TApplication()
{
    Finish();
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
