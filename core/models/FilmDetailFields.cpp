/*
 * Packs a film's links into one text, one per line, and splits them out again. Both directions
 * skip empty links, and a list with nothing to store becomes an absent text, which reads back as
 * an empty list.
 */
#include "core/models/FilmDetailFields.h"

namespace tavlo::models {

std::vector<std::string> DetailLinks(const ServiceRecordC& m)
{
    std::vector<std::string> links;
    if (!m.Text4)
        return links;
    const auto& text = *m.Text4;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            links.push_back(text.substr(start, end - start));
        // Past the last line this is size + 1, which ends the loop.
        start = end + 1;
    }
    return links;
}

void SetDetailLinks(ServiceRecordC& m, const std::vector<std::string>& links)
{
    std::string text;
    for (const auto& link : links) {
        // An address holds no line break; one that does would split into two links.
        if (link.empty() || link.find_first_of("\r\n") != std::string::npos)
            continue;
        if (!text.empty())
            text += '\n';
        text += link;
    }
    m.Text4 = text.empty() ? std::nullopt : std::optional<std::string>(text);
}

} // namespace tavlo::models
