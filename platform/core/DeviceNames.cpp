#include "DeviceNames.h"

#include <array>

namespace {

char Upper(char Ch)
{
    return Ch >= 'a' && Ch <= 'z' ? static_cast<char>(Ch - 'a' + 'A') : Ch;
}

bool SameLetters(std::string_view Text, std::string_view Name)
{
    if (Text.size() != Name.size())
        return false;
    for (std::size_t i = 0; i < Text.size(); ++i)
        if (Upper(Text[i]) != Name[i])
            return false;
    return true;
}

// COM and LPT take a digit, and the superscript ones of Latin-1 too.
bool IsPortNumber(std::string_view Text)
{
    if (Text.size() == 1)
        return Text[0] >= '0' && Text[0] <= '9';
    return Text == "\xC2\xB9" || Text == "\xC2\xB2" || Text == "\xC2\xB3";
}

bool IsReservedBase(std::string_view Base)
{
    constexpr std::array Whole = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* Name : Whole)
        if (SameLetters(Base, Name))
            return true;
    return Base.size() > 3 && (SameLetters(Base.substr(0, 3), "COM") || SameLetters(Base.substr(0, 3), "LPT")) &&
           IsPortNumber(Base.substr(3));
}

bool IsSeparator(char Ch)
{
    return Ch == '\\' || Ch == '/';
}

bool StartsWithDrive(std::string_view Path)
{
    return Path.size() >= 2 && Upper(Path[0]) >= 'A' && Upper(Path[0]) <= 'Z' && Path[1] == ':';
}

} // namespace

bool NamesWindowsDevice(std::string_view Path)
{
    // "\\.\" and "\\?\" name the system's objects directly; only a drive or a share behind them
    // is a path of files.
    if (Path.size() >= 4 && IsSeparator(Path[0]) && IsSeparator(Path[1]) && (Path[2] == '.' || Path[2] == '?') &&
        IsSeparator(Path[3])) {
        const std::string_view Rest = Path.substr(4);
        const bool Share =
            Path[2] == '?' && Rest.size() >= 4 && SameLetters(Rest.substr(0, 3), "UNC") && IsSeparator(Rest[3]);
        if (!StartsWithDrive(Rest) && !Share)
            return true;
        // Behind "\\?\" the name is not parsed: "nul.txt" there is a file.
        if (Path[2] == '?')
            return false;
    }
    std::string_view Name = Path;
    if (const auto Slash = Name.find_last_of("\\/"); Slash != std::string_view::npos)
        Name.remove_prefix(Slash + 1);
    else if (StartsWithDrive(Name))
        Name.remove_prefix(2);
    // The system drops a last name's trailing dots and spaces, and the device is named by what
    // stands before the first dot or colon, trailing spaces dropped too: "nul .txt" is NUL.
    const std::string_view Base = Name.substr(0, Name.find_first_of(".:"));
    const auto End = Base.find_last_not_of(' ');
    return End != std::string_view::npos && IsReservedBase(Base.substr(0, End + 1));
}
