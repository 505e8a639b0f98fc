/*
 * Shrinks an image with a box filter: each target pixel is the average of a block of source
 * pixels, taken separately for its four 8-bit channels.
 */
#include "platform/ui/images/Downsampling.h"

#include <algorithm>
#include <cmath>

namespace tavlo::ui {

std::shared_ptr<Image> Downsample(const std::shared_ptr<Image>& image, Size maxPixels)
{
    if (!image || maxPixels.width <= 0 || maxPixels.height <= 0)
        return image;
    const int sw = image->pixelWidth(), sh = image->pixelHeight();
    // The tighter side decides: 400 by 200 into 100 by 100 gives min(0.25, 0.5), so the result is
    // 100 by 50.
    const double factor = std::min(maxPixels.width / sw, maxPixels.height / sh);
    if (factor >= 1)
        return image;
    // A very thin image would otherwise round to nothing: a height of 2 at factor 0.1 becomes 0
    // and is raised to 1.
    const int tw = std::max(1, int(std::lround(sw * factor)));
    const int th = std::max(1, int(std::lround(sh * factor)));
    std::vector<std::uint32_t> out(std::size_t(tw) * th);
    for (int y = 0; y < th; ++y) {
        // A block ends where the next begins, so no source row is missed or counted twice: 5 rows
        // into 2 give rows 0 to 1 and 2 to 4.
        const int y0 = y * sh / th, y1 = std::max(y0 + 1, (y + 1) * sh / th);
        for (int x = 0; x < tw; ++x) {
            const int x0 = x * sw / tw, x1 = std::max(x0 + 1, (x + 1) * sw / tw);
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) {
                    const std::uint32_t p = image->pixel(xx, yy);
                    for (int c = 0; c < 4; ++c)
                        sum[c] += (p >> (8 * c)) & 0xff;
                }
            const std::uint64_t n = std::uint64_t(x1 - x0) * std::uint64_t(y1 - y0);
            std::uint32_t pixel = 0;
            // Adding half the count rounds to nearest: a sum of 11 over 4 pixels gives 13 / 4 = 3.
            for (int c = 0; c < 4; ++c)
                pixel |= std::uint32_t((sum[c] + n / 2) / n) << (8 * c);
            out[std::size_t(y) * tw + x] = pixel;
        }
    }
    return std::make_shared<Image>(tw, th, std::move(out), image->scale());
}

} // namespace tavlo::ui
