/*
 * Splits a bracketed year off the end of a film name. Whenever a check fails, the name comes back
 * unchanged, trailing spaces included, with no year.
 */
#include "core/viewmodels/content/FilmTitleYear.h"

#include <cctype>

namespace tavlo::viewmodels {

FilmTitleYear FilmTitleYear::Split(const std::string& name)
{
    auto end = name.find_last_not_of(' ');
    if (end == std::string::npos)
        return {name, std::nullopt};
    // "(YYYY)" at the end, with at least one character of title before it.
    constexpr std::size_t kBracketedYear = 6;
    // For "Up (2009)" end is 8, so name[8] is ')' and name[3] is '('. The length is tested first
    // because end - 5 would wrap around on a shorter name.
    if (end + 1 < kBracketedYear + 1 || name[end] != ')' || name[end - 5] != '(')
        return {name, std::nullopt};
    std::int32_t year = 0;
    for (std::size_t i = end - 4; i < end; ++i) {
        // isdigit is undefined for negative values, which a plain char can hold in non-ASCII text.
        const auto c = static_cast<unsigned char>(name[i]);
        if (!std::isdigit(c))
            return {name, std::nullopt};
        year = year * 10 + (c - '0');
    }
    if (year < 1888 || year > 2999)
        return {name, std::nullopt};
    auto title = name.substr(0, end - 5);
    const auto last = title.find_last_not_of(' ');
    // Only spaces stood before the bracket, so the year is kept as the title.
    if (last == std::string::npos)
        return {name, std::nullopt};
    title.erase(last + 1);
    return {title, year};
}

} // namespace tavlo::viewmodels
