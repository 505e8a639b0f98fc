#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tavlo::ui::testing {

// Writes small GIFs for tests: frames of one colour index each from a four-colour palette, with
// an optional delay (hundredths of a second; none leaves out the control block) and loop count.
// The image data is coded as literals with a clear code every two, so no compressor is needed.
class GifWriter {
public:
    GifWriter(int width, int height) : width_(width), height_(height) {}
    void setLoopCount(int loops) { loops_ = loops; }
    void addFrame(std::uint8_t colorIndex, std::optional<int> delayCentiseconds)
    {
        frames_.push_back({colorIndex, delayCentiseconds});
    }
    std::vector<std::uint8_t> bytes() const
    {
        std::vector<std::uint8_t> out{'G', 'I', 'F', '8', '9', 'a'};
        word(out, width_);
        word(out, height_);
        out.insert(out.end(), {0x81, 0, 0}); // global table of 4 colours
        out.insert(out.end(), {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255});
        if (loops_) {
            out.insert(out.end(), {0x21, 0xff, 0x0b});
            for (char c : std::string_view("NETSCAPE2.0"))
                out.push_back(std::uint8_t(c));
            out.insert(out.end(), {3, 1});
            word(out, *loops_);
            out.push_back(0);
        }
        for (const auto& frame : frames_) {
            if (frame.delay) {
                out.insert(out.end(), {0x21, 0xf9, 4, 0});
                word(out, *frame.delay);
                out.insert(out.end(), {0, 0});
            }
            out.push_back(0x2c);
            word(out, 0);
            word(out, 0);
            word(out, width_);
            word(out, height_);
            out.push_back(0);
            out.push_back(2); // minimum code size: 3-bit codes, clear 4, end 5
            std::vector<int> codes;
            for (int i = 0; i < width_ * height_; ++i) {
                if (i % 2 == 0)
                    codes.push_back(4);
                codes.push_back(frame.color);
            }
            codes.push_back(5);
            std::vector<std::uint8_t> packed;
            unsigned bits = 0, count = 0;
            for (int code : codes) {
                bits |= unsigned(code) << count;
                count += 3;
                while (count >= 8) {
                    packed.push_back(std::uint8_t(bits & 0xff));
                    bits >>= 8;
                    count -= 8;
                }
            }
            if (count > 0)
                packed.push_back(std::uint8_t(bits));
            for (std::size_t at = 0; at < packed.size(); at += 255) {
                const std::size_t n = std::min<std::size_t>(255, packed.size() - at);
                out.push_back(std::uint8_t(n));
                out.insert(out.end(), packed.begin() + long(at), packed.begin() + long(at + n));
            }
            out.push_back(0);
        }
        out.push_back(0x3b);
        return out;
    }

private:
    static void word(std::vector<std::uint8_t>& out, int value)
    {
        out.push_back(std::uint8_t(value & 0xff));
        out.push_back(std::uint8_t(value >> 8));
    }
    struct Frame {
        std::uint8_t color;
        std::optional<int> delay;
    };
    int width_, height_;
    std::optional<int> loops_;
    std::vector<Frame> frames_;
};

} // namespace tavlo::ui::testing
