/*
 * Groups a flat list of results into titled sections and answers row lookups against them. Build
 * does the work; At and RowCount call it afresh each time, so they agree with each other as long
 * as they are given the same list.
 */
#include "app/catalogue/search/SearchResultSections.h"

#include <algorithm>
#include <locale>

namespace tavlo::catalogue {

namespace {

// If just one of the two has an identifier, the groups differ, even under the same title.
bool SameGroup(const SearchResultGroup& a, const SearchResultGroup& b)
{
    // Results without a stored group share one section per title.
    if (a.Id || b.Id)
        return a.Id == b.Id;
    return a.Title == b.Title;
}

// Compares by the collation rules of the program's global locale at the time of the call, so the
// order of sections follows that setting.
bool TitleBefore(const std::string& a, const std::string& b)
{
    const std::locale locale;
    const auto& collate = std::use_facet<std::collate<char>>(locale);
    return collate.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size()) < 0;
}

} // namespace

std::vector<SearchResultSections::Section>
SearchResultSections::Build(const std::vector<Result>& results)
{
    std::vector<Section> sections;
    for (const auto& result : results) {
        if (!result)
            continue;
        // Searches all the sections so far, not just the last one: groups A, B, A give two
        // sections, with both A results in the first.
        auto found = std::find_if(sections.begin(), sections.end(), [&](const Section& section) {
            return SameGroup(section.Group, result->Group);
        });
        if (found == sections.end())
            sections.push_back({result->Group, {result}});
        else
            found->Results.push_back(result);
    }
    // The stable sort keeps groups with equal titles but different identifiers in the order in
    // which they first appeared, so their section numbers do not change between calls on the same
    // list.
    std::stable_sort(sections.begin(), sections.end(), [](const Section& a, const Section& b) {
        return TitleBefore(a.Group.Title, b.Group.Title);
    });
    return sections;
}

SearchResultSections::Result SearchResultSections::At(const std::vector<Result>& results,
                                                      int section, int row)
{
    const auto sections = Build(results);
    // The sign is tested before the cast, since a negative number would turn into a huge unsigned
    // one.
    if (section < 0 || std::size_t(section) >= sections.size())
        return nullptr;
    const auto& rows = sections[std::size_t(section)].Results;
    if (row < 0 || std::size_t(row) >= rows.size())
        return nullptr;
    return rows[std::size_t(row)];
}

int SearchResultSections::RowCount(const std::vector<Result>& results, int section)
{
    const auto sections = Build(results);
    return section >= 0 && std::size_t(section) < sections.size()
               ? int(sections[std::size_t(section)].Results.size())
               : 0;
}

} // namespace tavlo::catalogue
