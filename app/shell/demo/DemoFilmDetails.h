#pragma once

#include "core/viewmodels/content/FilmDetailServices.h"
#include "platform/async/Task.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace tavlo::shell {

// The details of the demo's films (details.json beside its playlist: title, year, description
// and a trailer address relative to the demo folder), stored as a film's detail is, so that the
// film detail finds them by title like any stored detail. Each is filed under a key of its own
// and replaced on every start.
class DemoFilmDetails {
public:
    static constexpr const char* kFileName = "details.json";
    static constexpr const char* kKeyPrefix = "tavlo-demo:";

    // The details of the file; none when it is missing. Throws std::runtime_error naming the
    // file when it cannot be read as a list of details.
    static std::vector<viewmodels::ItemDetails> Read(const std::filesystem::path& demoFolder);

    // Stores every detail of the demo folder; answers how many.
    static async::Task<std::size_t>
    StoreAsync(std::filesystem::path demoFolder,
               std::shared_ptr<viewmodels::IFilmDetailSource> details);
};

} // namespace tavlo::shell
