/*
 * Finds container dependencies by running regular expressions over source text, without parsing
 * C++, so a match inside a comment counts too. For each header or source file it first collects
 * the file's local names, then the candidates from registrations and resolve calls, and last drops
 * namespaces and locals before adding to the map.
 */
#include "testing/ResolvedNames.h"

#include "testing/FileText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

namespace tavlo::testing {

namespace {

namespace fs = std::filesystem;

// Splits a template argument list at its top-level commas.
std::vector<std::string> Arguments(const std::string& list)
{
    // Starts with one empty argument, so the result is never empty. "A, B<C, D>" gives "A" and
    // "B<C,D>": the inner comma is at depth 1, and spaces are dropped.
    std::vector<std::string> arguments(1);
    int depth = 0;
    for (const char c : list) {
        if (c == '<')
            ++depth;
        if (c == '>')
            --depth;
        if (c == ',' && depth == 0)
            arguments.emplace_back();
        else if (c != ' ' && c != '\n')
            arguments.back() += c;
    }
    return arguments;
}

} // namespace

std::map<std::string, std::string>
ResolvedNames::In(std::initializer_list<std::string_view> folders)
{
    // Both this pattern and the next accept one level of nested angle brackets inside the list.
    const std::regex registration(
        R"(\.(AddTransient|AddLazySingleton|AddSingleton|Type)\s*<((?:[^<>]|<[^<>]*>)*)>)");
    const std::regex resolve(R"(\b(?:Try)?Resolve\s*<\s*((?:[^<>()]|<[^<>]*>)*?)\s*>\s*\()");
    const std::regex local(R"((?:typename\s*(?:\.\.\.)?\s*|using\s+)(\w+))");
    // Strips lower-case qualifiers only: "async::Loop" becomes "Loop", while "Outer::Inner" stays
    // whole.
    const std::regex qualifiers(R"(^(?:[a-z]+::)+)");
    const fs::path root = TAVLO_SOURCE_DIR;
    std::map<std::string, std::string> names;
    for (const auto folder : folders) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto path = entry.path().string();
            const auto extension = entry.path().extension();
            if (path.find("/tests/") != std::string::npos ||
                path.find("/fuzz/") != std::string::npos ||
                (extension != ".h" && extension != ".cpp"))
                continue;
            const auto text = ReadFile(entry.path());
            std::set<std::string> locals;
            for (std::sregex_iterator m(text.begin(), text.end(), local), end; m != end; ++m)
                locals.insert((*m)[1]);
            std::vector<std::string> found;
            for (std::sregex_iterator m(text.begin(), text.end(), registration), end; m != end;
                 ++m) {
                const auto arguments = Arguments((*m)[2]);
                // Skips the service and its class: "IFoo, Foo, IBar" leaves "IBar". The min keeps
                // the start within a list of one argument.
                found.insert(found.end(),
                             arguments.begin() + std::min<std::size_t>(2, arguments.size()),
                             arguments.end());
            }
            for (std::sregex_iterator m(text.begin(), text.end(), resolve), end; m != end; ++m)
                found.push_back((*m)[1]);
            for (auto name : found) {
                name = std::regex_replace(name, qualifiers, "");
                // A name ending in "..." is a pack expansion, not a single dependency.
                if (name.empty() || name.ends_with("...") || locals.contains(name))
                    continue;
                // emplace keeps the existing entry, so the first file met in the walk stays.
                names.emplace(name, entry.path().lexically_relative(root).string());
            }
        }
    }
    return names;
}

} // namespace tavlo::testing
