/*
 * Wraps PCRE2 so that callers deal in string views, optionals and exceptions. A Regex owns the
 * compiled code, and a RegexMatch built from it owns the buffer that Search fills and Begin, End
 * and Group read. Offsets and group texts refer to the subject of the latest search, so read them
 * only after Search returned true and while that subject's bytes are still alive.
 */
#include "core/ingest/Regex.h"

// Must come before the include: pcre2.h uses it to map the generic names to the 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <string>

namespace tavlo::ingest {

namespace {

std::string ErrorText(int code)
{
    PCRE2_UCHAR buffer[256];
    pcre2_get_error_message(code, buffer, sizeof buffer);
    return reinterpret_cast<const char*>(buffer);
}

} // namespace

struct Regex::Impl {
    std::string pattern;
    pcre2_code* code = nullptr;
    bool jit = false;
};

struct RegexMatch::Impl {
    pcre2_match_data* data = nullptr;
    // A view, not a copy; groups are cut from the caller's bytes.
    std::string_view subject;
    int count = 0;
};

Regex::Regex(std::string_view pattern, RegexOptions options) : impl_(std::make_unique<Impl>())
{
    impl_->pattern = std::string(pattern);
    std::uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_DUPNAMES;
    if (options == RegexOptions::Caseless)
        flags |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    impl_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags,
                                &error, &errorOffset, nullptr);
    // A throw here skips the destructor, but no compiled code exists yet, so nothing leaks.
    if (!impl_->code)
        throw RegexError("regular expression \"" + impl_->pattern + "\" does not compile at " +
                         std::to_string(errorOffset) + ": " + ErrorText(error));
    // Without JIT (some hardened kernels forbid executable memory) the interpreter still works.
    impl_->jit = pcre2_jit_compile(impl_->code, PCRE2_JIT_COMPLETE) == 0;
}

Regex::~Regex()
{
    pcre2_code_free(impl_->code);
}

bool Regex::Search(std::string_view subject, std::size_t start, RegexMatch& match) const
{
    auto& m = *match.impl_;
    m.subject = subject;
    // Cleared before anything can fail, so after a miss or an error Group returns nothing instead
    // of an older result.
    m.count = 0;
    // A start equal to the size is allowed, since an empty match can still be found at the end.
    if (start > subject.size())
        return false;
    // pcre2_match refuses a null subject even when its length is zero.
    static const char kEmpty[1] = {0};
    const auto* data = reinterpret_cast<PCRE2_SPTR>(subject.empty() ? kEmpty : subject.data());
    const int rc =
        impl_->jit ? pcre2_jit_match(impl_->code, data, subject.size(), start, 0, m.data, nullptr)
                   : pcre2_match(impl_->code, data, subject.size(), start, 0, m.data, nullptr);
    if (rc == PCRE2_ERROR_NOMATCH)
        return false;
    if (rc < 0)
        throw RegexError("regular expression \"" + impl_->pattern +
                         "\" failed to match: " + ErrorText(rc));
    // One more than the highest group that took part. For (a)|(b), subject "a" gives 2 and subject
    // "b" gives 3.
    m.count = rc;
    return true;
}

int Regex::GroupNumber(std::string_view name) const
{
    // The lookup needs a terminating zero, which a string_view does not promise.
    const std::string text(name);
    const int number =
        pcre2_substring_number_from_name(impl_->code, reinterpret_cast<PCRE2_SPTR>(text.c_str()));
    if (number < 0)
        throw RegexError("regular expression \"" + impl_->pattern + "\" has no group \"" + text +
                         "\"");
    return number;
}

RegexMatch::RegexMatch(const Regex& regex) : impl_(std::make_unique<Impl>())
{
    // Sized from the pattern to hold every group, so a successful match never returns 0 for lack
    // of room.
    impl_->data = pcre2_match_data_create_from_pattern(regex.impl_->code, nullptr);
    if (!impl_->data)
        throw std::bad_alloc();
}

RegexMatch::~RegexMatch()
{
    pcre2_match_data_free(impl_->data);
}

std::size_t RegexMatch::Begin() const
{
    return pcre2_get_ovector_pointer(impl_->data)[0];
}

std::size_t RegexMatch::End() const
{
    return pcre2_get_ovector_pointer(impl_->data)[1];
}

std::optional<std::string_view> RegexMatch::Group(int number) const
{
    if (number < 0 || number >= impl_->count)
        return std::nullopt;
    const auto* vector = pcre2_get_ovector_pointer(impl_->data);
    const auto begin = vector[2 * number];
    const auto end = vector[2 * number + 1];
    // An unused group below the count: with (a)|(b) on "b", group 1 is unset while group 2 holds
    // "b".
    if (begin == PCRE2_UNSET)
        return std::nullopt;
    return impl_->subject.substr(begin, end - begin);
}

} // namespace tavlo::ingest
