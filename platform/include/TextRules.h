#pragma once
// The small text rules of the class library, each in one place.
#include <string>
#include <vector>

// The error box's text: a "." is added when the message ends in a character above ".".
std::string ErrorBoxText(const std::string& Message);

// The application's default title from its executable's path: folder dropped, cut before the
// first ".", every character after the first lower-cased.
std::string ApplicationTitleFromPath(const std::string& ExecutablePath);

// Gives every caption of one menu level without an access key ("&") the first character, in
// upper case a letter or a digit, that no other item of the level uses yet.
std::vector<std::string> WithAccessKeys(const std::vector<std::string>& Captions);
