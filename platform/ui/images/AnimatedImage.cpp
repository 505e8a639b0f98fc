/*
 * Turns image bytes into frames with delays in seconds and works out which frame belongs to a
 * moment. The constructor makes every delay positive and sums them into duration_, and the timing
 * methods rely on that sum being above zero when they divide by it. frameIndexAt and
 * nextChangeAfter add the same slack to the time they are given, so at a boundary both treat the
 * later frame as showing.
 */
#include "platform/ui/images/AnimatedImage.h"

#include <fmt/format.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace tavlo::ui {

namespace {

// Frame boundaries are sums of decimal delays; this much slack keeps rounding from putting a
// time that lies on a boundary into the frame before it.
constexpr double kBoundarySlack = 1e-9;

// The signature is six bytes long, but only the first four are compared, so GIF87a and GIF89a both
// pass.
bool IsGif(const std::vector<std::uint8_t>& bytes)
{
    return bytes.size() >= 6 && std::memcmp(bytes.data(), "GIF8", 4) == 0;
}

// The loop count of the application extension that browsers honour; 0 (for ever) when absent.
int GifLoopCount(const std::vector<std::uint8_t>& bytes)
{
    static const char kTag[] = "NETSCAPE2.0";
    const auto it = std::search(bytes.begin(), bytes.end(), kTag, kTag + 11);
    // Just past the 11-byte tag come a block size of 3, a block id of 1 and the count, low byte
    // first: 3, 1, 5, 0 gives 5, and 3, 1, 0, 1 gives 256. A cut-off or different block counts as
    // absent.
    const std::size_t at = std::size_t(it - bytes.begin()) + 11;
    if (it == bytes.end() || at + 4 > bytes.size() || bytes[at] != 3 || bytes[at + 1] != 1)
        return 0;
    return bytes[at + 2] | bytes[at + 3] << 8;
}

// Packs each pixel as alpha, red, green, blue from the top byte down, with the colours scaled by
// alpha and rounded down. A red of 200 at alpha 128 becomes 200 * 128 / 255 = 100.
std::vector<std::uint32_t> Premultiplied(const std::uint8_t* rgba, std::size_t count)
{
    std::vector<std::uint32_t> pixels(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = rgba + i * 4;
        const std::uint32_t a = p[3];
        pixels[i] = a << 24 | (p[0] * a / 255) << 16 | (p[1] * a / 255) << 8 | (p[2] * a / 255);
    }
    return pixels;
}

} // namespace

AnimatedImage::AnimatedImage(std::vector<std::shared_ptr<Image>> frames, std::vector<double> delays,
                             int loopCount)
    : frames_(std::move(frames)), delays_(std::move(delays)), loopCount_(std::max(0, loopCount))
{
    if (frames_.empty())
        throw std::invalid_argument("AnimatedImage: no frames");
    // Missing delays are filled in and surplus ones dropped, so both vectors can share an index.
    delays_.resize(frames_.size(), kDefaultFrameDelay);
    for (double& delay : delays_) {
        // The limit lies a little above 0.01, so a 10 ms delay is replaced whichever way it was
        // rounded, while 20 ms stays. NaN and infinity are replaced too, as either would spoil the
        // sum.
        if (!std::isfinite(delay) || delay <= 0.0105)
            delay = kDefaultFrameDelay;
        duration_ += delay;
    }
}

std::shared_ptr<AnimatedImage> AnimatedImage::decode(const std::vector<std::uint8_t>& bytes,
                                                     const std::string& what)
{
    if (!IsGif(bytes))
        return std::make_shared<AnimatedImage>(std::vector{Image::decode(bytes, what)},
                                               std::vector<double>{});
    // The decoder takes the length as an int, so a larger size would not survive the cast.
    if (bytes.size() > std::size_t(INT32_MAX))
        throw std::runtime_error(fmt::format("AnimatedImage: {} is too large", what));
    int* delays = nullptr;
    int w = 0, h = 0, count = 0, channels = 0;
    std::uint8_t* rgba = stbi_load_gif_from_memory(bytes.data(), int(bytes.size()), &delays, &w, &h,
                                                   &count, &channels, 4);
    if (!rgba)
        throw std::runtime_error(fmt::format("AnimatedImage: {} could not be decoded ({})", what,
                                             stbi_failure_reason()));
    const std::size_t frameSize = std::size_t(w) * std::size_t(h);
    std::vector<std::shared_ptr<Image>> frames;
    std::vector<double> seconds;
    for (int i = 0; i < count; ++i) {
        // The decoder lays the frames end to end at four bytes a pixel, so frame i starts at
        // frameSize * 4 * i. Each is copied out, which lets the buffer be freed after the loop.
        frames.push_back(
            std::make_shared<Image>(w, h, Premultiplied(rgba + frameSize * 4 * i, frameSize)));
        // stb reports hundredths of a second as milliseconds; no control block leaves 0.
        seconds.push_back(delays ? delays[i] / 1000.0 : 0);
    }
    stbi_image_free(rgba);
    stbi_image_free(delays);
    return std::make_shared<AnimatedImage>(std::move(frames), std::move(seconds),
                                           GifLoopCount(bytes));
}

// Delays of 0.1 and 0.3 give 0 and 0.25; the end, 1, is not listed.
std::vector<double> AnimatedImage::keyTimes() const
{
    std::vector<double> times;
    double at = 0;
    for (double delay : delays_) {
        times.push_back(at / duration_);
        at += delay;
    }
    return times;
}

std::size_t AnimatedImage::frameIndexAt(double seconds) const
{
    seconds += kBoundarySlack;
    if (seconds <= 0)
        return 0;
    if (loopCount_ > 0 && seconds >= duration_ * loopCount_)
        return frames_.size() - 1;
    // With delays of 0.1 and 0.2, a time of 0.45 leaves 0.15 in the second loop; taking off 0.1
    // leaves 0.05, which is below 0.2, so frame 1 shows.
    double within = std::fmod(seconds, duration_);
    for (std::size_t i = 0; i < delays_.size(); ++i) {
        if (within < delays_[i])
            return i;
        within -= delays_[i];
    }
    // Reached when rounding in the subtractions leaves a remainder no smaller than the last delay.
    return frames_.size() - 1;
}

double AnimatedImage::nextChangeAfter(double seconds) const
{
    seconds = std::max(0.0, seconds) + kBoundarySlack;
    if (frames_.size() < 2 || (loopCount_ > 0 && seconds >= duration_ * loopCount_))
        return std::numeric_limits<double>::infinity();
    // The answer counts from the start of the animation, not of the loop. With delays of 0.1 and
    // 0.2, a time of 0.45 gives a loop start of 0.3 and frame ends of 0.4 and 0.6, so 0.6 is
    // returned.
    const double loopStart = std::floor(seconds / duration_) * duration_;
    double end = loopStart;
    for (double delay : delays_) {
        end += delay;
        if (end > seconds)
            return end;
    }
    return loopStart + duration_;
}

} // namespace tavlo::ui
