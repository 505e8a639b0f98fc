#pragma once

#include <string>
#include <string_view>

namespace tavlo::mvvm {

// Culture names in the form "language[-Region]" ("de", "pt-BR"); the empty name is the neutral
// culture. Names are compared without regard to case; "_" is read as "-".
namespace culture {

// "pt_br" → "pt-BR"; an empty or "C"/"POSIX" name → "".
std::string Normalize(std::string_view name);
// "pt-BR" → "pt", "pt" → "", "" → "".
std::string Parent(std::string_view name);
// The user's culture from LC_ALL, LC_MESSAGES or LANG ("de_DE.UTF-8" → "de-DE").
std::string FromEnvironment();

} // namespace culture
} // namespace tavlo::mvvm
