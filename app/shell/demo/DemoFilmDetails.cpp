/*
 * Reads the demo's film details from a JSON file and saves them one after another. StoreAsync has
 * Read finish the whole list first, so a malformed file throws before anything is saved. A missing
 * file is an empty list and ends in a count of zero.
 */
#include "app/shell/demo/DemoFilmDetails.h"

#include "app/shell/demo/DemoPlaylist.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tavlo::shell {

std::vector<viewmodels::ItemDetails> DemoFilmDetails::Read(const std::filesystem::path& demoFolder)
{
    const auto path = demoFolder / kFileName;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, text that is not JSON gives a discarded value, which is no
    // array either, so the check below catches both cases.
    const auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!json.is_array())
        throw std::runtime_error(path.string() + " is not a list of film details");
    std::vector<viewmodels::ItemDetails> details;
    for (const auto& entry : json) {
        const auto title = entry.value("title", std::string());
        if (title.empty())
            throw std::runtime_error(path.string() + " holds a film detail without a title");
        viewmodels::ItemDetails detail;
        // Built from the title alone, so a film gets the same key on every run, and two entries
        // with one title share a key.
        detail.Key = kKeyPrefix + title;
        detail.Title = title;
        if (const auto description = entry.value("description", std::string());
            !description.empty())
            detail.Description = description;
        // Zero stands for a missing year, which leaves the field unset.
        if (const auto year = entry.value("year", 0); year > 0)
            detail.Year = year;
        if (const auto trailer = entry.value("trailer", std::string()); !trailer.empty())
            detail.Links.push_back(DemoPlaylist::Resolve(trailer, demoFolder));
        details.push_back(std::move(detail));
    }
    return details;
}

async::Task<std::size_t>
DemoFilmDetails::StoreAsync(std::filesystem::path demoFolder,
                            std::shared_ptr<viewmodels::IFilmDetailSource> details)
{
    std::size_t stored = 0;
    for (auto& detail : Read(demoFolder)) {
        co_await details->SaveAsync(std::move(detail), {});
        // Counted after the save, so a save that throws ends the run without a count.
        ++stored;
    }
    co_return stored;
}

} // namespace tavlo::shell
