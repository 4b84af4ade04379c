#include "Application.h"

#include "Native.h"

namespace {

class THeadlessApplication final : public TApplicationPeer {
public:
    explicit THeadlessApplication(std::string Path) : Path_(std::move(Path)) {}
    std::string ExecutablePath() const override { return Path_; }
    // There is no event to wait for: the main window is shown and the call returns.
    void Run(TForm&) override {}
    void Quit() override {}
    void EndMouseCapture() override {}
    void ShowErrorBox(const std::string& Title, const std::string& Text) override
    {
        Headless::Show(Headless::TBoxKind::ErrorBox, Title, Text);
    }

private:
    std::string Path_;
};

} // namespace

std::unique_ptr<TApplicationPeer> NewApplicationPeer(TApplication&, int& Argc, char** Argv)
{
    return std::make_unique<THeadlessApplication>(Argc > 0 && Argv[0] ? Argv[0] : FallbackProgramName);
}

void CallWhenTheLoopRuns(void (*Call)())
{
    Call();
}
