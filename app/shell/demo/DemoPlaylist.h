#pragma once

#include "app/shell/demo/DemoGuideGenerator.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tavlo::shell {

// The bundled demo playlist made ready for this computer: its stream and picture addresses are
// relative to the demo folder and become absolute file addresses, and its live channels (those
// with a guide identifier) are listed for the generated guide.
class DemoPlaylist {
public:
    // Throws std::runtime_error naming the file when it cannot be read.
    static DemoPlaylist Read(const std::filesystem::path& demoFolder);

    // The playlist text with absolute addresses.
    const std::string& Text() const { return text_; }
    const std::vector<DemoGuideChannel>& GuideChannels() const { return channels_; }

    // `relative` against `folder` as a file address; an address with a scheme or an absolute
    // path stays as it is.
    static std::string Resolve(const std::string& relative, const std::filesystem::path& folder);

private:
    std::string text_;
    std::vector<DemoGuideChannel> channels_;
};

} // namespace tavlo::shell
