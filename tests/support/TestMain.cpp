#include "Application.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// A suite registered for the Wayland session of tests/wayland/sway-session.sh runs as that
// session's client, with no X display; it skips (77) with the session's reason when there is none.
bool JoinWaylandSession(const std::string& Session)
{
    if (std::ifstream Unavailable(Session + "/unavailable"); Unavailable) {
        std::string Reason;
        std::getline(Unavailable, Reason);
        std::cout << "skipped: " << Reason << '\n';
        return false;
    }
    ::setenv("QT_QPA_PLATFORM", "wayland", 1);
    ::setenv("WAYLAND_DISPLAY", (Session + "/wayland").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (Session + "/client").c_str(), 1);
    ::unsetenv("DISPLAY");
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const char* Session = std::getenv("VOSTREL_WAYLAND_SESSION");
    const bool OnWayland = Session && *Session;
    if (OnWayland && !JoinWaylandSession(Session))
        return 77;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication App(argc, argv);
    const int Result = RUN_ALL_TESTS();
    // Once on two loaded cores the toolkit's teardown waited on the tests' compositor past the
    // case's timeout, after the case had passed; the program's own endings on Wayland are the
    // endings test's (Wayland.RunEnding.*).
    if (OnWayland) {
        std::fflush(nullptr);
        std::_Exit(Result);
    }
    return Result;
}
