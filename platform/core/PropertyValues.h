#pragma once
// How a property's stored text is read, and how a layout's mistake is refused: the same for every
// class.
#include <string_view>

class TComponent;

// Reads a whole number from stored text, or throws Exception naming the property.
int PropertyNumber(std::string_view Name, std::string_view Value);
// Reads "True" or "False", or throws Exception naming the property.
bool PropertyBoolean(std::string_view Name, std::string_view Value);
[[noreturn]] void InvalidPropertyValue(std::string_view Name, std::string_view Value);
[[noreturn]] void UnknownProperty(const TComponent& Component, std::string_view Name);
