#include "TextRules.h"

#include <cctype>
#include <set>

std::string ErrorBoxText(const std::string& Message)
{
    if (!Message.empty() && static_cast<unsigned char>(Message.back()) > '.')
        return Message + ".";
    return Message;
}

std::string ApplicationTitleFromPath(const std::string& ExecutablePath)
{
    const auto Slash = ExecutablePath.find_last_of('/');
    std::string Title = Slash == std::string::npos ? ExecutablePath : ExecutablePath.substr(Slash + 1);
    Title = Title.substr(0, Title.find('.'));
    for (std::size_t i = 1; i < Title.size(); ++i)
        Title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(Title[i])));
    return Title;
}

namespace {

// The position of the access key's character, or npos; "&&" is a literal ampersand.
std::size_t AccessKeyAt(const std::string& Caption)
{
    for (std::size_t i = 0; i + 1 < Caption.size(); ++i) {
        if (Caption[i] != '&')
            continue;
        if (Caption[i + 1] != '&')
            return i + 1;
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
    return std::isalnum(static_cast<unsigned char>(KeyOf(C))) && static_cast<unsigned char>(C) < 0x80;
}

} // namespace

std::vector<std::string> WithAccessKeys(const std::vector<std::string>& Captions)
{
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
