#pragma once

#include "platform/async/Task.h"
#include "platform/ui/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavlo::ui {

// An immutable bitmap: premultiplied ARGB32 in native-endian words (Cairo's FORMAT_ARGB32),
// rows of `width` pixels without padding. Shared between views and threads.
class Image {
public:
    Image(int pixelWidth, int pixelHeight, std::vector<std::uint32_t> pixels, double scale = 1);

    // Decodes PNG, JPEG, GIF (first frame) or WebP; throws std::runtime_error naming `what`
    // (a file name or address) when the bytes are none of those or are damaged.
    static std::shared_ptr<Image> decode(const std::vector<std::uint8_t>& bytes,
                                         const std::string& what = "image data");
    // The same on the task pool, resuming the caller on its own executor.
    static async::Task<std::shared_ptr<Image>> decodeAsync(std::vector<std::uint8_t> bytes,
                                                           std::string what);
    static std::shared_ptr<Image> fromFile(const std::string& path);
    // A solid image, handy for placeholders and tests.
    static std::shared_ptr<Image> filled(int pixelWidth, int pixelHeight, std::uint32_t argb);

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    double scale() const { return scale_; }
    Size size() const { return {width_ / scale_, height_ / scale_}; }
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }
    std::uint32_t pixel(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    double scale_;
};

} // namespace tavlo::ui
