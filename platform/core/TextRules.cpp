/*
 * Splits paths into folder and name, derives a title from an executable's path, and places or
 * doubles the ampersands in captions. The functions keep no state between calls. Both path
 * functions rest on PartsOf, and the title starts from FileNameOfPath. Characters are cast to
 * unsigned char before the <cctype> calls, which are undefined for negative values.
 */
#include "TextRules.h"

#include <cctype>
#include <set>

std::string ErrorBoxText(const std::string& Message)
{
    // Compares character codes: "Failed" and "Why?" get a ".", while "Done!" and "Done." stay as
    // they are. Without the cast, a byte from 0x80 up would be negative where char is signed and
    // get none.
    if (!Message.empty() && static_cast<unsigned char>(Message.back()) > '.')
        return Message + ".";
    return Message;
}

namespace {

struct TPathParts {
    std::size_t RootEnd = 0;                       // past the drive ("C:"), or 0
    std::size_t LastSeparator = std::string::npos; // at or after RootEnd
};

TPathParts PartsOf(const std::string& Path, TPathRules Rules)
{
    TPathParts Parts;
    if (Rules == TPathRules::Posix) {
        Parts.LastSeparator = Path.find_last_of('/');
        return Parts;
    }
    if (Path.size() >= 2 && Path[1] == ':' && std::isalpha(static_cast<unsigned char>(Path[0])))
        Parts.RootEnd = 2;
    const auto At = Path.find_last_of("\\/");
    if (At != std::string::npos && At >= Parts.RootEnd)
        Parts.LastSeparator = At;
    return Parts;
}

} // namespace

std::string FileNameOfPath(const std::string& Path, TPathRules Rules)
{
    const auto Parts = PartsOf(Path, Rules);
    // "C:x" has no separator, so the name starts at RootEnd, 2. A path ending in a separator gives
    // an empty name.
    return Path.substr(Parts.LastSeparator == std::string::npos ? Parts.RootEnd : Parts.LastSeparator + 1);
}

std::string FolderOfPath(const std::string& Path, TPathRules Rules)
{
    // In "C:\dir\x" the last separator is at 6, giving "C:\dir"; in "C:\x" it is at 2, equal to
    // RootEnd, so three characters are kept.
    const auto Parts = PartsOf(Path, Rules);
    if (Parts.LastSeparator == std::string::npos)
        return Parts.RootEnd ? Path.substr(0, Parts.RootEnd) : ".";
    // A name in the root keeps the separator: without it "C:" would be the drive's current folder.
    return Path.substr(0, Parts.LastSeparator == Parts.RootEnd ? Parts.RootEnd + 1 : Parts.LastSeparator);
}

std::string ApplicationTitleFromPath(const std::string& ExecutablePath, TPathRules Rules)
{
    std::string Title = FileNameOfPath(ExecutablePath, Rules);
    // Without a dot, find gives npos and the whole name stays. "MyApp.exe" becomes "Myapp".
    Title = Title.substr(0, Title.find('.'));
    for (std::size_t i = 1; i < Title.size(); ++i)
        Title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(Title[i])));
    return Title;
}

namespace {

// The position of the access key's character, or npos; "&&" is a literal ampersand.
std::size_t AccessKeyAt(const std::string& Caption)
{
    // Stops one short of the end, so a lone "&" at the end marks no key.
    for (std::size_t i = 0; i + 1 < Caption.size(); ++i) {
        if (Caption[i] != '&')
            continue;
        if (Caption[i + 1] != '&')
            return i + 1;
        // Skips the pair's second "&", which would otherwise make the next character look like a
        // key.
        ++i;
    }
    return std::string::npos;
}

char KeyOf(char C)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
}

bool CanBeKey(char C)
{
    // Bytes of multi-byte characters are never keys, whatever the locale calls a letter.
    return std::isalnum(static_cast<unsigned char>(KeyOf(C))) && static_cast<unsigned char>(C) < 0x80;
}

} // namespace

std::vector<std::string> WithAccessKeys(const std::vector<std::string>& Captions)
{
    // Keys already set are collected from the whole level first, so an earlier caption cannot take
    // a later one's. "Open" beside "&Other" finds O used and becomes "O&pen". A caption with no
    // free character stays without a key.
    std::set<char> Used;
    for (const auto& Caption : Captions)
        if (const auto At = AccessKeyAt(Caption); At != std::string::npos)
            Used.insert(KeyOf(Caption[At]));

    std::vector<std::string> Result = Captions;
    for (auto& Caption : Result) {
        if (AccessKeyAt(Caption) != std::string::npos)
            continue;
        for (std::size_t i = 0; i < Caption.size(); ++i) {
            if (Caption[i] == '&' || !CanBeKey(Caption[i]) || Used.count(KeyOf(Caption[i])))
                continue;
            Used.insert(KeyOf(Caption[i]));
            Caption.insert(i, 1, '&');
            break;
        }
    }
    return Result;
}

std::string_view UpToFirstZeroByte(std::string_view Bytes)
{
    // Without a zero byte the whole view is returned. The result points into the caller's bytes
    // and must not outlive them.
    return Bytes.substr(0, Bytes.find('\0'));
}

std::string DrawnAsWritten(std::string_view Caption)
{
    std::string Drawn;
    for (const char C : Caption) {
        Drawn += C;
        if (C == '&')
            Drawn += '&';
    }
    return Drawn;
}
