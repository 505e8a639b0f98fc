/*
 * Turns encoded bytes into an immutable bitmap of premultiplied ARGB words. Each decoding route
 * ends in decode(), which picks libwebp or stb_image from the leading bytes, has either one
 * produce RGBA bytes, and converts that buffer with FromRgba() before releasing it. decodeAsync()
 * and fromFile() just supply bytes to it, while filled() skips decoding. All of them build the
 * result through the constructor, which rejects a pixel count that does not match the dimensions.
 */
#include "platform/ui/Image.h"

#include "platform/async/RunOn.h"

#include <stb/stb_image.h>
#include <webp/decode.h>

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tavlo::ui {

namespace {

std::uint32_t Premultiply(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    // Adding 127 before dividing by 255 rounds to the nearest value: c = 200 with a = 128 gives
    // (25600 + 127) / 255 = 100. An alpha of 255 leaves c unchanged and 0 clears it.
    auto mul = [a](std::uint8_t c) { return std::uint32_t((c * a + 127) / 255); };
    return std::uint32_t(a) << 24 | mul(r) << 16 | mul(g) << 8 | mul(b);
}

std::vector<std::uint32_t> FromRgba(const std::uint8_t* rgba, int w, int h)
{
    std::vector<std::uint32_t> out(std::size_t(w) * h);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::uint8_t* p = rgba + i * 4;
        out[i] = Premultiply(p[0], p[1], p[2], p[3]);
    }
    return out;
}

bool IsWebp(const std::vector<std::uint8_t>& b)
{
    // The size test comes first so that neither comparison reads past a short buffer. Bytes 4 to 7
    // hold the RIFF length and are skipped.
    return b.size() >= 12 && std::equal(b.begin(), b.begin() + 4, "RIFF") &&
           std::equal(b.begin() + 8, b.begin() + 12, "WEBP");
}

} // namespace

Image::Image(int pixelWidth, int pixelHeight, std::vector<std::uint32_t> pixels, double scale)
    : width_(pixelWidth), height_(pixelHeight), pixels_(std::move(pixels)), scale_(scale)
{
    // The signs are tested first, because a negative int converted to size_t would become huge.
    // Widening before the multiplication keeps the product from overflowing int.
    if (pixelWidth < 0 || pixelHeight < 0 ||
        pixels_.size() != std::size_t(pixelWidth) * pixelHeight)
        throw std::invalid_argument(fmt::format("Image: {} pixels do not make {}x{}",
                                                pixels_.size(), pixelWidth, pixelHeight));
    // Written as a negation so that NaN is rejected too; size() divides by this value.
    if (!(scale > 0))
        throw std::invalid_argument(fmt::format("Image: scale {} is not positive", scale));
}

std::shared_ptr<Image> Image::decode(const std::vector<std::uint8_t>& bytes,
                                     const std::string& what)
{
    if (bytes.empty())
        throw std::runtime_error(fmt::format("Image: {} is empty", what));
    if (IsWebp(bytes)) {
        int w = 0, h = 0;
        std::uint8_t* rgba = WebPDecodeRGBA(bytes.data(), bytes.size(), &w, &h);
        if (!rgba)
            throw std::runtime_error(fmt::format("Image: {} is not a readable WebP image", what));
        auto pixels = FromRgba(rgba, w, h);
        WebPFree(rgba);
        return std::make_shared<Image>(w, h, std::move(pixels));
    }
    // stb_image takes the length as an int, so the cast below needs this bound.
    if (bytes.size() > std::size_t(INT32_MAX))
        throw std::runtime_error(fmt::format("Image: {} is too large", what));
    int w = 0, h = 0, channels = 0;
    // The final 4 forces four channels whatever the source has, and FromRgba() relies on that
    // stride.
    std::uint8_t* rgba =
        stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!rgba)
        throw std::runtime_error(
            fmt::format("Image: {} could not be decoded ({})", what, stbi_failure_reason()));
    auto pixels = FromRgba(rgba, w, h);
    stbi_image_free(rgba);
    return std::make_shared<Image>(w, h, std::move(pixels));
}

async::Task<std::shared_ptr<Image>> Image::decodeAsync(std::vector<std::uint8_t> bytes,
                                                       std::string what)
{
    auto work = [bytes = std::move(bytes), what = std::move(what)] { return decode(bytes, what); };
    auto image = co_await async::RunOnPool(std::move(work));
    co_return image;
}

std::shared_ptr<Image> Image::fromFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(fmt::format("Image: cannot open \"{}\"", path));
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return decode(bytes, "\"" + path + "\"");
}

std::shared_ptr<Image> Image::filled(int pixelWidth, int pixelHeight, std::uint32_t argb)
{
    return std::make_shared<Image>(
        pixelWidth, pixelHeight,
        std::vector<std::uint32_t>(std::size_t(pixelWidth) * pixelHeight, argb));
}

} // namespace tavlo::ui
