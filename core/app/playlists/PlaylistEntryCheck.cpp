#include "core/app/playlists/PlaylistEntryCheck.h"

#include "platform/base/AsciiText.h"

#include <algorithm>

namespace tavlo::app {

namespace {

constexpr std::size_t kMaxNamedScheme = 16;

bool IsSchemeStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsSchemeCharacter(char c)
{
    return IsSchemeStart(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Takes the NUL bytes out of a text; answers whether there were any.
bool StripNul(std::optional<std::string>& text)
{
    if (!text || text->find('\0') == std::string::npos)
        return false;
    std::erase(*text, '\0');
    return true;
}

} // namespace

std::optional<std::string> PlaylistEntryCheck::SchemeOf(std::string_view address)
{
    if (address.empty() || !IsSchemeStart(address[0]))
        return std::nullopt;
    const auto colon = address.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto scheme = address.substr(0, colon);
    if (!std::all_of(scheme.begin(), scheme.end(), IsSchemeCharacter))
        return std::nullopt;
    return base::ToLowerAscii(scheme);
}

bool PlaylistEntryCheck::MayPlay(std::string_view address, PlaylistOrigin origin)
{
    const auto scheme = SchemeOf(address);
    if (scheme &&
        std::find(kStreamSchemes.begin(), kStreamSchemes.end(), *scheme) != kStreamSchemes.end())
        return true;
    // A file on this computer may name the files beside it, as a path or a file: address.
    return origin == PlaylistOrigin::LocalFile && !address.empty() && (!scheme || scheme == "file");
}

PlaylistEntryCheck::Verdict PlaylistEntryCheck::Check(ingest::ParsedChannel& entry,
                                                      PlaylistOrigin origin)
{
    Verdict verdict;
    const std::string_view address = entry.Url ? std::string_view(*entry.Url) : std::string_view();
    if (address.find('\0') != std::string_view::npos) {
        verdict.SkipReason = "address holding a NUL byte";
        return verdict;
    }
    if (!MayPlay(address, origin)) {
        // A scheme is named when it is short enough to be one; a long one says nothing more.
        const auto scheme = SchemeOf(address);
        verdict.SkipReason = scheme && scheme->size() <= kMaxNamedScheme
                                 ? "address of the scheme \"" + *scheme + ":\", which does not play"
                             : scheme          ? std::string("address of an unknown scheme")
                             : address.empty() ? std::string("entry without an address")
                                               : std::string("address naming a local file");
        return verdict;
    }
    for (auto* text : {&entry.Name, &entry.Tag, &entry.DisplayName, &entry.Extra})
        verdict.Changed = StripNul(*text) || verdict.Changed;
    return verdict;
}

} // namespace tavlo::app
