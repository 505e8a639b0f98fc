#pragma once

#include "platform/ui/images/ImageFetcher.h"

#include <filesystem>

namespace tavlo::shell {

// Fetches pictures as the toolkit's fetcher does, and also the bundled demo's own logos and
// posters: a file address is read only when it names a file inside the demo folder (after
// resolving "..", and symbolic links), so a playlist's file address still cannot read anything
// else on this computer.
class DemoImageFetcher : public ui::ImageFetcher {
public:
    explicit DemoImageFetcher(std::filesystem::path demoFolder);

    // Also file addresses; whether one names a demo picture is decided when it is read.
    bool accepts(const std::string& address) const override;
    std::vector<std::uint8_t> fetch(const std::string& address,
                                    const async::CancellationToken& token) override;

private:
    std::filesystem::path demoFolder_;
};

} // namespace tavlo::shell
