/*
 * Encodes tiny pictures as PNG, JPEG and WebP with separate libraries, adds a hand-written GIF,
 * and checks that Image::decode turns them all into the same premultiplied ARGB layout. A table
 * drives the decoding test: each row names an encoder, the expected size and one or two expected
 * pixels. Further tests feed in damaged data, which must throw an error naming the source, and
 * decode once through the asynchronous call.
 */
#include "platform/ui/Image.h"
#include "platform/async/SyncWait.h"

#include <cairo.h>
#include <webp/encode.h>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <gtest/gtest.h>

#include <cstring>

namespace tavlo::ui {
namespace {

// A 4x2 image: left half opaque red, right half half-transparent blue (straight RGBA).
std::vector<std::uint8_t> Rgba()
{
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool left = x < 2;
            px.insert(px.end(), {std::uint8_t(left ? 255 : 0), 0, std::uint8_t(left ? 0 : 255),
                                 std::uint8_t(left ? 255 : 128)});
        }
    return px;
}

// The stb writers may deliver their output in several pieces, so each call adds to the vector
// passed as context.
void Append(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* bytes = static_cast<std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

std::vector<std::uint8_t> Png()
{
    std::vector<std::uint8_t> out;
    auto rgba = Rgba();
    // The last argument is the row stride: 4 pixels of 4 bytes make 16.
    stbi_write_png_to_func(Append, &out, 4, 2, 4, rgba.data(), 16);
    return out;
}

std::vector<std::uint8_t> Jpeg()
{
    std::vector<std::uint8_t> out;
    // Starts as all zeros, so setting each middle byte to 200 gives solid green. A single flat
    // colour keeps JPEG's losses small enough for the tolerance used below.
    std::vector<std::uint8_t> rgb(16 * 16 * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        rgb[i + 1] = 200; // green
    stbi_write_jpg_to_func(Append, &out, 16, 16, 3, rgb.data(), 95);
    return out;
}

std::vector<std::uint8_t> Webp()
{
    auto rgba = Rgba();
    std::uint8_t* data = nullptr;
    // Lossless, so colours and alpha survive exactly. The library allocates the buffer and the
    // caller owns it, hence the copy into a vector followed by WebPFree.
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), 4, 2, 16, &data);
    std::vector<std::uint8_t> out(data, data + size);
    WebPFree(data);
    return out;
}

std::vector<std::uint8_t> Gif()
{
    // 1x1, palette {red, black}, pixel 0.
    const unsigned char bytes[] = {'G', 'I',  'F', '8', '9', 'a', 1, 0,   1, 0, 0x80, 0,
                                   0,   0xff, 0,   0,   0,   0,   0, ',', 0, 0, 0,    0,
                                   1,   0,    1,   0,   0,   2,   2, 'D', 1, 0, ';'};
    return {bytes, bytes + sizeof bytes};
}

struct DecodeCase {
    const char* name;
    // A function rather than the data itself, so the picture is encoded when its case runs.
    std::vector<std::uint8_t> (*bytes)();
    int width, height;
    // Laid out as 0xAARRGGBB: opaque red is 0xffff0000, and the JPEG's green of 200 is 0xff00c800.
    std::uint32_t firstPixel;
    // A pixel of the transparent half, premultiplied; 0 where the format has none.
    std::uint32_t lastPixel;
};

class ImageDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ImageDecode, GivesPremultipliedArgb)
{
    const auto& c = GetParam();
    auto image = Image::decode(c.bytes(), c.name);
    // Sizes are asserted first, so the pixel reads below stay inside the image.
    ASSERT_EQ(image->pixelWidth(), c.width);
    ASSERT_EQ(image->pixelHeight(), c.height);
    // Compares the four 8-bit channels one by one and allows a difference of up to 6 in each: 0xc8
    // against 0xc3 passes, against 0xc0 it does not. The casts to int keep the subtraction signed.
    auto near = [](std::uint32_t a, std::uint32_t b) {
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 6)
                return false;
        return true;
    };
    EXPECT_TRUE(near(image->pixel(0, 0), c.firstPixel)) << std::hex << image->pixel(0, 0);
    if (c.lastPixel) {
        EXPECT_TRUE(near(image->pixel(c.width - 1, c.height - 1), c.lastPixel))
            << std::hex << image->pixel(c.width - 1, c.height - 1);
    }
}

// Half-transparent blue has alpha 128, so premultiplied blue is 255 x 128 / 255 = 128, giving
// 0x80000080. Straight alpha would leave blue at 0xff and fail.
INSTANTIATE_TEST_SUITE_P(Formats, ImageDecode,
                         ::testing::Values(DecodeCase{"png", Png, 4, 2, 0xffff0000, 0x80000080},
                                           DecodeCase{"webp", Webp, 4, 2, 0xffff0000, 0x80000080},
                                           DecodeCase{"jpeg", Jpeg, 16, 16, 0xff00c800, 0},
                                           DecodeCase{"gif", Gif, 1, 1, 0xffff0000, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Image, DamagedOrUnknownBytesThrowNamingTheSource)
{
    auto png = Png();
    // Half the file still carries the PNG signature, so it is recognised as PNG and must fail
    // later, on the missing data.
    png.resize(png.size() / 2);
    // In order: nothing at all, bytes of no known format, the cut PNG, and a WebP header with
    // almost nothing after it.
    const std::vector<std::vector<std::uint8_t>> bad = {
        {}, {1, 2, 3, 4}, png, {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 1}};
    for (const auto& bytes : bad) {
        try {
            Image::decode(bytes, "poster.bin");
            ADD_FAILURE() << "decoded " << bytes.size() << " bad bytes";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("poster.bin"), std::string::npos) << e.what();
        }
    }
}

TEST(Image, DecodesOnThePoolAndResumes)
{
    auto image = async::SyncWait(Image::decodeAsync(Png(), "logo.png"));
    EXPECT_EQ(image->size(), (Size{4, 2}));
}

} // namespace
} // namespace tavlo::ui
