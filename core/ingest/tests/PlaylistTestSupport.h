#pragma once

#include "core/ingest/ParsedGroup.h"
#include "testing/TempDir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tavlo::ingest::test {

inline std::filesystem::path Fixture(std::string_view name)
{
    return tavlo::testing::SourceFile("core/ingest/tests/fixtures/" + std::string(name));
}

// Name of each group, then "url|name|display|tag|extra|index" of each entry, one per line, so
// that a whole parse compares as one text and a failure shows every difference at once.
inline std::string Describe(const std::vector<ParsedGroup>& groups)
{
    auto text = [](const std::optional<std::string>& value) {
        return value ? *value : std::string("<none>");
    };
    std::ostringstream out;
    for (const auto& group : groups) {
        out << "[" << group.Id << " " << text(group.Name) << "]\n";
        for (const auto& channel : group.Channels)
            out << "  " << text(channel.Url) << "|" << text(channel.Name) << "|"
                << text(channel.DisplayName) << "|" << text(channel.Tag) << "|"
                << text(channel.Extra) << "|" << channel.Index << "\n";
    }
    return out.str();
}

} // namespace tavlo::ingest::test
