#pragma once
// Mounts made for one test and undone, in reverse order, when the object goes away: bind
// mounts, overlays and FUSE servers run in the foreground by the test itself.
#include <string>
#include <sys/types.h>
#include <vector>

struct TMountResult {
    bool Done = false;
    // This machine cannot mount at all (no privilege, no FUSE device): the reason to skip.
    bool MachineCannot = false;
    std::string Why;
};

class TMounts {
public:
    TMounts() = default;
    TMounts(const TMounts&) = delete;
    TMounts& operator=(const TMounts&) = delete;
    ~TMounts();

    TMountResult Bind(const std::string& Folder, const std::string& At);
    // A file system with no device, such as ramfs (which keeps no extended attributes).
    TMountResult Virtual(const std::string& Type, const std::string& At);
    TMountResult Overlay(const std::string& Lower, const std::string& Upper, const std::string& Work,
                         const std::string& At);
    // Runs Command (a FUSE server that stays in the foreground and mounts at At) and waits until
    // At is mounted.
    TMountResult Serve(const std::vector<std::string>& Command, const std::string& At);

private:
    struct TMounted {
        std::string At;
        pid_t Server = -1;
    };
    std::vector<TMounted> Mounted_;
};

// Skips the test when the machine cannot mount, fails it when the mount failed otherwise.
#define MOUNT_OR_SKIP(Mounting)                                                                                        \
    do {                                                                                                               \
        const TMountResult Mount_ = (Mounting);                                                                        \
        if (Mount_.MachineCannot)                                                                                      \
            GTEST_SKIP() << Mount_.Why;                                                                                \
        ASSERT_TRUE(Mount_.Done) << Mount_.Why;                                                                        \
    } while (0)
