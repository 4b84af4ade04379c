#pragma once
#include "Component.h"

#include <exception>
#include <memory>
#include <string>

class TApplicationPeer;
class TForm;

// The application object: start-up, the message loop, the title and the error box.
class TApplication : public TComponent {
public:
    // Without a display it says so in one line and ends the process.
    TApplication(int& Argc, char** Argv);
    ~TApplication() override;

    void Initialize() {}
    // Creates a form owned by the application; the first becomes the main window.
    template <class TFormClass>
    void CreateForm(TFormClass*& Reference)
    {
        Reference = new TFormClass(this);
        AddForm(Reference);
    }
    // Shows the main window and runs the message loop until it closes.
    void Run();
    // Ends the message loop.
    void Terminate();

    // The executable's name by the title rule, unless set.
    std::string Title() const { return Title_; }
    void SetTitle(const std::string& Title) { Title_ = Title; }
    TForm* MainForm() const { return MainForm_; }

    // Ends any mouse capture and shows the error box.
    void HandleException(const std::exception& Error);
    // The modal error box: error icon, OK, the application's title, the message by the "." rule.
    void ShowException(const std::exception& Error);

private:
    void AddForm(TForm* Form);
    std::unique_ptr<TApplicationPeer> Peer_;
    std::string Title_;
    TForm* MainForm_ = nullptr;
};

extern TApplication* Application;
