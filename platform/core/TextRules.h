#pragma once
// The small text rules of the class library, each in one place.
#include "ZeroByte.h"

#include <string>
#include <string_view>
#include <vector>

// The error box's text: a "." is added when the message ends in a character above ".".
std::string ErrorBoxText(const std::string& Message);

// How a system spells paths. POSIX separates folders by "/" alone (a "\" is a character of a
// name); Windows takes "\" and "/" both, after an optional drive such as "C:".
enum class TPathRules { Posix, Windows };
#ifdef _WIN32
inline constexpr TPathRules SystemPathRules = TPathRules::Windows;
#else
inline constexpr TPathRules SystemPathRules = TPathRules::Posix;
#endif

// The last component of a path: what follows its last separator (and its drive).
std::string FileNameOfPath(const std::string& Path, TPathRules Rules = SystemPathRules);

// The folder a path's last component sits in, as a path naming it: "." when there is no folder,
// the root itself for a name in the root ("/", "\", "C:\"), "C:" for a name such as "C:x".
std::string FolderOfPath(const std::string& Path, TPathRules Rules = SystemPathRules);

// The application's default title from its executable's path: folder dropped, cut before the
// first ".", every character after the first lower-cased.
std::string ApplicationTitleFromPath(const std::string& ExecutablePath, TPathRules Rules = SystemPathRules);

// A caption to be drawn as written by a toolkit that takes "&" before a character for an access
// key (Qt and Windows both): every "&" doubled.
std::string DrawnAsWritten(std::string_view Caption);

// Gives every caption of one menu level without an access key ("&") the first character, in
// upper case a letter or a digit, that no other item of the level uses yet.
std::vector<std::string> WithAccessKeys(const std::vector<std::string>& Captions);
