#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace tavlo::testing {

// The names that the sources of some of this repository's folders take from the service
// container: the dependency lists of their registrations (the arguments after the service and
// its class) and every name they resolve by hand, without namespaces. Template parameters and
// local aliases of a file, tests and fuzzers are left out. For the tables that check that the
// application's registration stands behind each of them.
class ResolvedNames {
public:
    // Name -> the first file (relative to the repository) that resolves it.
    static std::map<std::string, std::string> In(std::initializer_list<std::string_view> folders);
};

} // namespace tavlo::testing
