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
    if (const char* Session = std::getenv("VOSTREL_WAYLAND_SESSION"); Session && *Session) {
        if (!JoinWaylandSession(Session))
            return 77;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication App(argc, argv);
    return RUN_ALL_TESTS();
}
