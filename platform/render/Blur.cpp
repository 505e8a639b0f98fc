/*
 * Blurs an image in place by averaging along rows and then columns, three times over. BoxLine
 * keeps a running sum per channel, so its cost per pixel does not grow with the radius. All lines
 * share one scratch buffer.
 */
#include "platform/render/Blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavlo::render {

namespace {

// One box pass along a line of `count` pixels `step` bytes apart.
void BoxLine(std::uint8_t* line, int count, int step, int r, std::vector<std::uint32_t>& tmp)
{
    tmp.resize(std::size_t(count) * 4);
    const int window = 2 * r + 1;
    for (int ch = 0; ch < 4; ++ch) {
        auto at = [&](int i) {
            // Positions beyond either end repeat the edge pixel, so edges do not fade.
            return std::uint32_t(line[std::clamp(i, 0, count - 1) * step + ch]);
        };
        std::uint32_t sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += at(i);
        for (int i = 0; i < count; ++i) {
            // Adding half the window rounds to nearest: 10, 20 and 40 with r = 1 give (70 + 1) / 3
            // = 23. The result waits in tmp because the sum still needs the line's original
            // pixels.
            tmp[std::size_t(i) * 4 + ch] = (sum + window / 2) / window;
            sum += at(i + r + 1);
            sum -= at(i - r);
        }
    }
    for (int i = 0; i < count; ++i)
        for (int ch = 0; ch < 4; ++ch)
            line[i * step + ch] = std::uint8_t(tmp[std::size_t(i) * 4 + ch]);
}

} // namespace

void BoxBlur(std::uint8_t* data, int width, int height, int stride, double radius)
{
    if (!data || width <= 0 || height <= 0 || radius < 0.5)
        return;
    // Three boxes of this size give about the requested standard deviation.
    const int r = std::max(1, int(std::lround(radius / 2)));
    std::vector<std::uint32_t> tmp;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            BoxLine(data + std::size_t(y) * stride, width, 4, r, tmp);
        for (int x = 0; x < width; ++x)
            BoxLine(data + std::size_t(x) * 4, height, stride, r, tmp);
    }
}

} // namespace tavlo::render
