/*
 * Gives a test a folder of its own under the system's temporary directory, and whole-file helpers
 * that treat contents as raw bytes. The folder lives as long as its object: the constructor makes
 * it, operator/ only builds paths inside it, and the destructor deletes the tree. A folder that
 * cannot be made throws, while errors in removing it are ignored.
 */
#include "Scratch.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

TScratchDir::TScratchDir()
{
    std::random_device Seed;
    std::error_code Failed;
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        const fs::path Folder = fs::temp_directory_path() / ("vostrel-test-" + std::to_string(Seed()));
        // False with no error means the folder was already there, so another number is tried; an
        // error ends the loop.
        if (fs::create_directory(Folder, Failed)) {
            Path_ = Folder.string();
            // An unprivileged child must be able to reach the files its test made.
            fs::permissions(Folder,
                            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec,
                            Failed);
            return;
        }
        if (Failed)
            break;
    }
    throw std::runtime_error("cannot make a scratch folder: " + Failed.message());
}

TScratchDir::~TScratchDir()
{
    std::error_code Ignored;
    // Windows removes no read-only file, and nothing from a folder its owner may not write.
    const auto Writable = [&](const fs::path& Path) {
        // Looks at a link itself, not its target: permissions() follows links and would change a
        // file outside the folder.
        const auto Type = fs::symlink_status(Path, Ignored).type();
        if (Type == fs::file_type::regular || Type == fs::file_type::directory)
            fs::permissions(Path, fs::perms::owner_all, fs::perm_options::add, Ignored);
    };
    Writable(Path_);
    // Each folder is made accessible before the increment that descends into it.
    for (auto Entry = fs::recursive_directory_iterator(Path_, Ignored); Entry != fs::recursive_directory_iterator();
         Entry.increment(Ignored))
        Writable(Entry->path());
    fs::remove_all(Path_, Ignored);
}

std::string TScratchDir::operator/(const std::string& Name) const
{
    std::string Native = Name;
#ifdef _WIN32
    for (char& C : Native)
        if (C == '/')
            C = '\\';
    return Path_ + "\\" + Native;
#else
    return Path_ + "/" + Native;
#endif
}

void WriteFile(const std::string& Path, const std::string& Bytes)
{
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    if (!Out)
        throw std::runtime_error("cannot write " + Path);
}

std::string ReadFile(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    if (!In)
        throw std::runtime_error("cannot read " + Path);
    std::ostringstream Bytes;
    // An empty file sets the fail bit of Bytes here, yet str() still gives the empty string.
    Bytes << In.rdbuf();
    return Bytes.str();
}

bool FileExists(const std::string& Path)
{
    std::error_code Failed;
    return fs::exists(fs::symlink_status(Path, Failed));
}

void MakeReadOnly(const std::string& Path)
{
    // Replaces the whole mode, so execute bits go too: 0755 becomes 0444.
    fs::permissions(Path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

std::string NullDevice()
{
#ifdef _WIN32
    return "NUL";
#else
    return "/dev/null";
#endif
}
