#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavlo::ingest {

enum class RegexOptions { None = 0, Caseless = 1 };

class RegexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RegexMatch;

// A PCRE2 expression (UTF-8, JIT-compiled when the platform allows), compiled once in the
// constructor and then shared read-only by any number of threads. Each thread matches through
// its own RegexMatch.
class Regex {
public:
    // Throws RegexError naming the pattern when it does not compile.
    Regex(std::string_view pattern, RegexOptions options);
    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // Finds the first match in `subject` at or after `start`; fills `match`. Subjects that are
    // not valid UTF-8 are matched byte by byte.
    bool Search(std::string_view subject, std::size_t start, RegexMatch& match) const;
    // Number of a named group; throws RegexError when the pattern has no such group.
    int GroupNumber(std::string_view name) const;

private:
    friend class RegexMatch;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The match data of one thread for one Regex.
class RegexMatch {
public:
    explicit RegexMatch(const Regex& regex);
    ~RegexMatch();
    RegexMatch(const RegexMatch&) = delete;
    RegexMatch& operator=(const RegexMatch&) = delete;

    std::size_t Begin() const;
    std::size_t End() const;
    // Text of a group of the last successful match; nothing when the group took no part.
    std::optional<std::string_view> Group(int number) const;

private:
    friend class Regex;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tavlo::ingest
