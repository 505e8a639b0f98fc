#include "platform/base/Redaction.h"

#include "platform/base/AsciiText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace tavlo::base {

namespace {

template <std::size_t N>
bool IsOneOf(std::string_view word, const std::array<std::string_view, N>& words)
{
    return std::any_of(words.begin(), words.end(),
                       [word](std::string_view w) { return EqualsIgnoringAsciiCase(word, w); });
}

constexpr std::array<std::string_view, 19> kSecretQueryKeys = {
    "username", "user",      "login",        "password",  "pass",         "pwd",    "passwd",
    "token",    "auth",      "access_token", "key",       "api_key",      "apikey", "secret",
    "sig",      "signature", "session",      "sessionid", "refresh_token"};

// Path words after which the next two segments are the account name and password.
constexpr std::array<std::string_view, 5> kAccountPathWords = {"live", "movie", "series",
                                                               "timeshift", "movies"};

bool IsStreamId(std::string_view segment)
{
    const auto dot = segment.find('.');
    const auto id = segment.substr(0, dot);
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

std::string RedactPath(std::string_view path)
{
    std::vector<std::string> segments;
    std::size_t start = 0;
    // The path starts with '/': the first segment is empty.
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const auto end = slash == std::string_view::npos ? path.size() : slash;
        segments.emplace_back(path.substr(start, end - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    std::vector<bool> secret(segments.size(), false);
    for (std::size_t i = 0; i + 2 < segments.size(); ++i) {
        if (IsOneOf(segments[i], kAccountPathWords) && !segments[i + 1].empty() &&
            !segments[i + 2].empty() && i + 3 < segments.size()) {
            secret[i + 1] = secret[i + 2] = true;
        }
    }
    // "/user/pass/123.ts": exactly three segments ending in a stream id.
    if (segments.size() == 4 && segments[0].empty() && !segments[1].empty() &&
        !segments[2].empty() && IsStreamId(segments[3]) &&
        !IsOneOf(segments[1], kAccountPathWords)) {
        secret[1] = secret[2] = true;
    }
    std::string out;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i > 0)
            out += '/';
        out += secret[i] ? std::string(kRedacted) : segments[i];
    }
    return out;
}

std::string RedactQuery(std::string_view query)
{
    std::string out;
    std::size_t start = 0;
    while (start <= query.size()) {
        const auto amp = query.find('&', start);
        const auto end = amp == std::string_view::npos ? query.size() : amp;
        const auto pair = query.substr(start, end - start);
        const auto eq = pair.find('=');
        if (eq != std::string_view::npos && IsOneOf(pair.substr(0, eq), kSecretQueryKeys)) {
            out.append(pair.substr(0, eq + 1));
            out.append(kRedacted);
        } else {
            out.append(pair);
        }
        if (amp == std::string_view::npos)
            break;
        out += '&';
        start = amp + 1;
    }
    return out;
}

bool EndsValue(char c)
{
    return c == '&' || c == '#' || c == ';' || c == '"' || c == '\'' || c == '<' || c == '>' ||
           std::isspace(static_cast<unsigned char>(c));
}

// Secret "key=value" pairs of a query or fragment outside a full address: a local path given
// with a query ("pl.m3u?username=...&password=..."), or an address whose scheme was cut off.
std::string RedactSecretPairs(std::string_view text)
{
    std::string out;
    std::size_t position = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '?' && text[i] != '&' && text[i] != '#' && text[i] != ';')
            continue;
        const auto keyStart = i + 1;
        auto keyEnd = keyStart;
        while (keyEnd < text.size() && text[keyEnd] != '=' && !EndsValue(text[keyEnd]) &&
               text[keyEnd] != '?')
            ++keyEnd;
        if (keyEnd >= text.size() || text[keyEnd] != '=' ||
            !IsOneOf(text.substr(keyStart, keyEnd - keyStart), kSecretQueryKeys))
            continue;
        auto valueEnd = keyEnd + 1;
        while (valueEnd < text.size() && !EndsValue(text[valueEnd]))
            ++valueEnd;
        out.append(text.substr(position, keyEnd + 1 - position));
        out.append(kRedacted);
        position = valueEnd;
        i = valueEnd - 1;
    }
    out.append(text.substr(position));
    return out;
}

} // namespace

std::string RedactAddress(std::string_view address)
{
    std::string out;
    std::string_view rest = address;
    const auto schemeEnd = rest.find("://");
    if (schemeEnd != std::string_view::npos) {
        out.append(rest.substr(0, schemeEnd + 3));
        rest.remove_prefix(schemeEnd + 3);
        const auto authorityEnd = rest.find_first_of("/?#");
        auto authority = rest.substr(0, authorityEnd);
        const auto at = authority.rfind('@');
        if (at != std::string_view::npos) {
            out.append(kRedacted);
            out += '@';
            authority.remove_prefix(at + 1);
        }
        out.append(authority);
        rest =
            authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
    }
    const auto fragmentStart = rest.find('#');
    const auto fragment =
        fragmentStart == std::string_view::npos ? std::string_view{} : rest.substr(fragmentStart);
    rest = rest.substr(0, fragmentStart);
    const auto queryStart = rest.find('?');
    out += RedactPath(rest.substr(0, queryStart));
    if (queryStart != std::string_view::npos) {
        out += '?';
        out += RedactQuery(rest.substr(queryStart + 1));
    }
    // "#password=..." carries secrets in the same form as a query.
    if (!fragment.empty()) {
        out += '#';
        out += RedactQuery(fragment.substr(1));
    }
    return out;
}

std::string RedactText(std::string_view text)
{
    std::string out;
    std::size_t position = 0;
    while (position < text.size()) {
        const auto marker = text.find("://", position);
        if (marker == std::string_view::npos)
            break;
        auto begin = marker;
        while (begin > position &&
               (std::isalnum(static_cast<unsigned char>(text[begin - 1])) ||
                text[begin - 1] == '+' || text[begin - 1] == '-' || text[begin - 1] == '.'))
            --begin;
        auto end = marker + 3;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
               text[end] != '"' && text[end] != '\'' && text[end] != '<' && text[end] != '>')
            ++end;
        out.append(text.substr(position, begin - position));
        out += RedactAddress(text.substr(begin, end - begin));
        position = end;
    }
    out.append(text.substr(std::min(position, text.size())));
    return RedactSecretPairs(out);
}

} // namespace tavlo::base
