#pragma once

#include <string>
#include <typeindex>

namespace tavlo::di {

// Readable (demangled) name of a type, for error messages.
std::string TypeName(std::type_index type);
template <typename T> std::string TypeName()
{
    return TypeName(std::type_index(typeid(T)));
}

} // namespace tavlo::di
