#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <optional>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace tavlo::ui {

enum class TextAlignment { Natural, Left, Center, Right, Justified };
enum class LineBreakMode {
    ByWordWrapping,
    ByCharWrapping,
    ByClipping,
    ByTruncatingHead,
    ByTruncatingTail,
    ByTruncatingMiddle
};

// A styled run of text, by byte offsets into the UTF-8 string.
struct TextSpan {
    std::size_t start = 0;
    std::size_t length = 0;
    std::optional<Color> color;
    std::optional<Font> font;
    bool underline = false;
    bool strikethrough = false;
    bool operator==(const TextSpan&) const = default;
};

struct AttributedString {
    std::string text;
    std::vector<TextSpan> spans;
    bool operator==(const AttributedString&) const = default;
};

// Everything that decides how text lays out; the key of the measurement cache.
struct TextParameters {
    AttributedString text;
    Font font;
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::Natural;
    LineBreakMode lineBreakMode = LineBreakMode::ByTruncatingTail;
    int numberOfLines = 1;
    bool operator==(const TextParameters&) const = default;
};

// Pango text measurement and drawing. Measurements are cached by parameters and width, since
// layout asks for the same sizes many times. Main thread only.
class TextLayout {
public:
    // The size text needs within `maxWidth` (<= 0: unlimited), in points, rounded up.
    static Size measure(const TextParameters& params, double maxWidth);
    // Draws text into `rect` (top-aligned; callers centre vertically).
    static void draw(cairo_t* cr, const TextParameters& params, const Rect& rect);
    // Baseline of the first line from the top.
    static double firstBaseline(const TextParameters& params, double maxWidth);

    // Editing geometry, in the coordinates draw() uses with its rect at the origin. The caret
    // before the byte `index`; the byte index nearest `point`; the rectangles covering the bytes
    // [begin, end), one per line.
    static Rect caretRect(const TextParameters& params, double maxWidth, std::size_t index);
    static std::size_t indexAtPoint(const TextParameters& params, double maxWidth, Point point);
    static std::vector<Rect> selectionRects(const TextParameters& params, double maxWidth,
                                            std::size_t begin, std::size_t end);
    static std::size_t measurementCountForTesting();
    static void clearCacheForTesting();
};

} // namespace tavlo::ui
