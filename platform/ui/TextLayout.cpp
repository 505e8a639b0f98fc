/*
 * Measures, draws and queries text through Pango. Every path builds its layout with Configure on
 * one shared context, so measured sizes, drawn lines and caret positions agree for the same
 * parameters and width. measure looks in a cache of sizes first and then, like draw, takes its
 * layout from a bounded layout cache; the baseline and editing queries build a layout for one
 * call. The caches are shared by the whole process without a lock, so calls have to stay on one
 * thread.
 */
#include "platform/ui/TextLayout.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <list>
#include <unordered_map>
#include <utility>

namespace tavlo::ui {

namespace {

std::size_t gMeasurements = 0;

// The caller owns the result and must free it.
PangoFontDescription* Describe(const Font& font)
{
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, font.familyName().c_str());
    // An absolute size is in device units and skips the resolution, so 12 points become 12 * 1024
    // Pango units.
    pango_font_description_set_absolute_size(d, font.pointSize() * PANGO_SCALE);
    // The number is passed straight through, so font weights must use Pango's scale, where 400 is
    // normal and 700 is bold.
    pango_font_description_set_weight(d, PangoWeight(int(font.weight())));
    pango_font_description_set_style(d, font.isItalic() ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
}

cairo_font_options_t* Options()
{
    // Unhinted metrics keep sizes the same at every scale factor.
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        return o;
    }();
    return options;
}

// One context for every layout; it is created on first use and kept, because cached layouts refer
// to it.
PangoContext* MeasureContext()
{
    static PangoContext* context = [] {
        PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
        pango_cairo_context_set_font_options(c, Options());
        pango_cairo_context_set_resolution(c, 72);
        return c;
    }();
    return context;
}

// Expects a new layout: some settings, such as justification or a width, are only ever switched on
// here, so a reused layout would keep old ones.
void Configure(PangoLayout* layout, const TextParameters& p, double maxWidth)
{
    const std::string& text = p.text.text;
    pango_layout_set_text(layout, text.c_str(), int(text.size()));
    PangoFontDescription* d = Describe(p.font);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
    PangoAttrList* attrs = pango_attr_list_new();
    for (const auto& span : p.text.spans) {
        // Spans count in bytes of the UTF-8 text. One starting past the end is dropped, and one
        // running over is cut: start 7 and length 9 in 10 bytes ends at 10.
        if (span.start >= text.size())
            continue;
        const guint start = guint(span.start);
        const guint end = guint(std::min(text.size(), span.start + span.length));
        // The list takes ownership of each attribute, so nothing here frees them.
        auto add = [&](PangoAttribute* a) {
            a->start_index = start;
            a->end_index = end;
            pango_attr_list_insert(attrs, a);
        };
        // Channels go from 0..1 to 0..65535. The span's alpha is not passed on.
        if (span.color)
            add(pango_attr_foreground_new(guint16(span.color->red * 65535),
                                          guint16(span.color->green * 65535),
                                          guint16(span.color->blue * 65535)));
        if (span.font) {
            PangoFontDescription* fd = Describe(*span.font);
            add(pango_attr_font_desc_new(fd));
            // The attribute keeps its own copy of the description.
            pango_font_description_free(fd);
        }
        if (span.underline)
            add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (span.strikethrough)
            add(pango_attr_strikethrough_new(TRUE));
    }
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);

    switch (p.alignment) {
    case TextAlignment::Center:
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        break;
    case TextAlignment::Right:
        pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
        break;
    case TextAlignment::Justified:
        pango_layout_set_justify(layout, TRUE);
        break;
    default:
        pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
    }
    // Without a limit the width stays unset and lines break only where the text itself does.
    if (maxWidth > 0)
        pango_layout_set_width(layout, int(maxWidth * PANGO_SCALE));
    const bool oneLine = p.numberOfLines == 1;
    switch (p.lineBreakMode) {
    case LineBreakMode::ByCharWrapping:
        pango_layout_set_wrap(layout, PANGO_WRAP_CHAR);
        break;
    case LineBreakMode::ByTruncatingHead:
    case LineBreakMode::ByTruncatingMiddle:
    case LineBreakMode::ByTruncatingTail:
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        if (maxWidth > 0) {
            pango_layout_set_ellipsize(
                layout, p.lineBreakMode == LineBreakMode::ByTruncatingHead ? PANGO_ELLIPSIZE_START
                        : p.lineBreakMode == LineBreakMode::ByTruncatingMiddle
                            ? PANGO_ELLIPSIZE_MIDDLE
                            : PANGO_ELLIPSIZE_END);
            // A negative height is a number of lines per paragraph, so -2 puts the ellipsis on the
            // second line. With no line limit a huge count is needed, since Pango's default of -1
            // would cut each paragraph to one line.
            pango_layout_set_height(layout, p.numberOfLines > 0 ? -p.numberOfLines : -1000000);
        }
        break;
    default:
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    // Removing the width stops wrapping. Truncating modes keep it, because the ellipsis is placed
    // by width.
    if (oneLine && p.lineBreakMode != LineBreakMode::ByTruncatingHead &&
        p.lineBreakMode != LineBreakMode::ByTruncatingMiddle &&
        p.lineBreakMode != LineBreakMode::ByTruncatingTail)
        pango_layout_set_width(layout, -1); // one clipped line
}

// Height of the first `lines` lines (all when 0).
double HeightOfLines(PangoLayout* layout, int lines)
{
    const int count = pango_layout_get_line_count(layout);
    if (lines <= 0 || lines >= count) {
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        return double(logical.height) / PANGO_SCALE;
    }
    // Line extents are measured from the top of the layout, so the bottom of the last allowed line
    // is the height: two lines of 20 end at 20 + 20 = 40.
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    double bottom = 0;
    for (int i = 0; i < lines; ++i) {
        PangoRectangle r;
        pango_layout_iter_get_line_extents(it, nullptr, &r);
        bottom = double(r.y + r.height) / PANGO_SCALE;
        if (!pango_layout_iter_next_line(it))
            break;
    }
    pango_layout_iter_free(it);
    return bottom;
}

// Equality compares all the parameters, so any setting that affects layout must take part in their
// comparison.
struct Key {
    TextParameters params;
    double width;
    bool operator==(const Key& o) const { return width == o.width && params == o.params; }
};

// Hashes only some of the fields. Keys that differ elsewhere, say in alignment, share a bucket and
// are told apart by equality.
struct KeyHash {
    std::size_t operator()(const Key& k) const
    {
        std::size_t h = std::hash<std::string>()(k.params.text.text);
        h ^= std::hash<double>()(k.params.font.pointSize()) + 0x9e3779b9 + (h << 6) + (h >> 2);
        h ^= std::hash<double>()(k.width) + 0x9e3779b9 + (h << 6) + (h >> 2);
        h ^= std::size_t(k.params.numberOfLines) * 31 + std::size_t(k.params.lineBreakMode);
        return h;
    }
};

std::unordered_map<Key, Size, KeyHash>& Cache()
{
    static std::unordered_map<Key, Size, KeyHash> cache;
    return cache;
}

// Laid-out text, shaped once and drawn as often as it is shown: cells that scroll back into
// view, labels that redraw, and measuring followed by drawing all reuse it. The least recently
// used layouts go when the cache is full.
class LayoutCache {
public:
    static constexpr std::size_t kCapacity = 1024;

    // A layout of `params` at `maxWidth`, owned by the cache and good until its next call.
    PangoLayout* get(const TextParameters& params, double maxWidth)
    {
        // Every width of zero or less means unlimited, so they share one entry.
        Key key{params, maxWidth > 0 ? maxWidth : 0};
        key.params.color = Color::black(); // drawn with the colour as the source
        if (auto it = index_.find(key); it != index_.end()) {
            // Moves the entry to the front as most recently used. Splicing keeps list iterators
            // valid, so index_ needs no update.
            order_.splice(order_.begin(), order_, it->second);
            return it->second->second;
        }
        PangoLayout* layout = pango_layout_new(MeasureContext());
        Configure(layout, params, maxWidth);
        // The list gets a copy of the key before the next line moves it into the index.
        order_.emplace_front(key, layout);
        index_.emplace(std::move(key), order_.begin());
        if (order_.size() > kCapacity) {
            // The index entry goes first, since its key is read from the list entry about to be
            // removed. The new layout sits at the front and is not the one dropped.
            index_.erase(order_.back().first);
            g_object_unref(order_.back().second);
            order_.pop_back();
        }
        return layout;
    }

    void clear()
    {
        // The list holds plain pointers, so each reference is released by hand before the entries
        // go.
        for (auto& entry : order_)
            g_object_unref(entry.second);
        order_.clear();
        index_.clear();
    }

private:
    using Entry = std::pair<Key, PangoLayout*>;
    // Most recently used first. Each entry holds one reference to its layout and has exactly one
    // iterator in index_.
    std::list<Entry> order_;
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
};

LayoutCache& Layouts()
{
    static LayoutCache cache;
    return cache;
}

} // namespace

Size TextLayout::measure(const TextParameters& params, double maxWidth)
{
    // Empty text takes no room at all, not even the height of a line.
    if (params.text.text.empty())
        return {0, 0};
    auto& cache = Cache();
    Key key{params, maxWidth > 0 ? maxWidth : 0};
    key.params.color = Color::black(); // colour does not change size
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    // Counts only sizes that were not in the cache.
    ++gMeasurements;
    PangoLayout* layout = Layouts().get(params, maxWidth);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    double width = double(logical.width) / PANGO_SCALE;
    // The width can exceed the limit, for example on a single line that does not wrap; the caller
    // gets no more than it offered.
    if (maxWidth > 0)
        width = std::min(width, maxWidth);
    const double height = HeightOfLines(layout, params.numberOfLines);
    // Rounded up, so a frame of this size does not cut off a fraction of the text: 41.2 by 16.5
    // becomes 42 by 17.
    const Size size{std::ceil(width), std::ceil(height)};
    // Sizes are cheap to work out again, so the whole cache is emptied rather than tracking which
    // were used last.
    if (cache.size() > 4096)
        cache.clear();
    cache.emplace(std::move(key), size);
    return size;
}

double TextLayout::firstBaseline(const TextParameters& params, double maxWidth)
{
    // Builds its own layout and releases it here, leaving the shared cache alone. Empty text still
    // gives the font's baseline.
    PangoLayout* layout = pango_layout_new(MeasureContext());
    Configure(layout, params, maxWidth);
    const double baseline = double(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    g_object_unref(layout);
    return baseline;
}

void TextLayout::draw(cairo_t* cr, const TextParameters& params, const Rect& rect)
{
    if (params.text.text.empty())
        return;
    // Borrowed from the cache, so nothing before the last use below may ask for another layout. It
    // matches a measured one only at the same width.
    PangoLayout* layout = Layouts().get(params, rect.width());
    // Keeps the clip and colour set here from reaching later drawing.
    cairo_save(cr);
    cairo_rectangle(cr, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_clip(cr);
    // Colours the text that has no span colour of its own, which is why the cache can ignore the
    // base colour.
    cairo_set_source_rgba(cr, params.color.red, params.color.green, params.color.blue,
                          params.color.alpha);
    cairo_move_to(cr, rect.minX(), rect.minY());
    if (params.numberOfLines > 0 && pango_layout_get_line_count(layout) > params.numberOfLines) {
        // Draw whole lines only, as many as allowed.
        PangoLayoutIter* it = pango_layout_get_iter(layout);
        int index = 0;
        do {
            PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
            const int baseline = pango_layout_iter_get_baseline(it);
            PangoRectangle r;
            pango_layout_iter_get_line_extents(it, nullptr, &r);
            // A single line is drawn from its baseline, not its top, and the iterator's positions
            // are relative to the layout, so rect's origin is added.
            cairo_move_to(cr, rect.minX() + double(r.x) / PANGO_SCALE,
                          rect.minY() + double(baseline) / PANGO_SCALE);
            pango_cairo_show_layout_line(cr, line);
        } while (++index < params.numberOfLines && pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
    } else {
        pango_cairo_show_layout(cr, layout);
    }
    cairo_restore(cr);
}

namespace {

// A measuring layout for the editing queries, released when it goes out of scope.
struct EditingLayout {
    EditingLayout(const TextParameters& params, double maxWidth)
        : layout(pango_layout_new(MeasureContext()))
    {
        Configure(layout, params, maxWidth);
    }
    ~EditingLayout() { g_object_unref(layout); }
    // A copy would release the same layout twice.
    EditingLayout(const EditingLayout&) = delete;
    EditingLayout& operator=(const EditingLayout&) = delete;
    PangoLayout* layout;
};

double Points(int pangoUnits)
{
    return double(pangoUnits) / PANGO_SCALE;
}

} // namespace

// The rectangle is relative to the layout's top left and has zero width, so the caller picks the
// caret's thickness.
Rect TextLayout::caretRect(const TextParameters& params, double maxWidth, std::size_t index)
{
    EditingLayout editing(params, maxWidth);
    // The index is a byte offset; one past the end puts the caret after the last character.
    index = std::min(index, params.text.text.size());
    PangoRectangle strong;
    pango_layout_get_cursor_pos(editing.layout, int(index), &strong, nullptr);
    return {Points(strong.x), Points(strong.y), 0, Points(strong.height)};
}

std::size_t TextLayout::indexAtPoint(const TextParameters& params, double maxWidth, Point point)
{
    EditingLayout editing(params, maxWidth);
    int index = 0, trailing = 0;
    // A point outside the text still yields the nearest position, so the return value is not
    // needed.
    pango_layout_xy_to_index(editing.layout, int(point.x * PANGO_SCALE), int(point.y * PANGO_SCALE),
                             &index, &trailing);
    // A trailing hit means the caret goes after that character.
    const std::string& text = params.text.text;
    std::size_t at = std::size_t(std::max(index, 0));
    // trailing counts characters but at counts bytes, so each step also skips UTF-8 continuation
    // bytes (10xxxxxx). For a two-byte character at 0 with trailing 1, at goes to 1, sees a
    // continuation byte and stops at 2.
    for (; trailing > 0 && at < text.size(); --trailing)
        do
            ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xc0) == 0x80);
    return std::min(at, text.size());
}

std::vector<Rect> TextLayout::selectionRects(const TextParameters& params, double maxWidth,
                                             std::size_t begin, std::size_t end)
{
    std::vector<Rect> rects;
    // An empty or reversed range has no rectangles.
    if (begin >= end)
        return rects;
    EditingLayout editing(params, maxWidth);
    PangoLayoutIter* it = pango_layout_get_iter(editing.layout);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        PangoRectangle extents;
        pango_layout_iter_get_line_extents(it, nullptr, &extents);
        int* ranges = nullptr;
        int count = 0;
        // A line of mixed left-to-right and right-to-left text can need several ranges for one
        // selection.
        pango_layout_line_get_x_ranges(line, int(begin), int(end), &ranges, &count);
        // Ranges come as start and end pairs: 10240 and 30720 give x 10 and width 20. Each
        // rectangle takes the full height of its line.
        for (int i = 0; i < count; ++i)
            rects.push_back({Points(ranges[2 * i]), Points(extents.y),
                             Points(ranges[2 * i + 1] - ranges[2 * i]), Points(extents.height)});
        // Pango allocates the array anew for each line and leaves freeing it to the caller.
        g_free(ranges);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    return rects;
}

std::size_t TextLayout::measurementCountForTesting()
{
    return gMeasurements;
}

void TextLayout::clearCacheForTesting()
{
    // Both must go: with the sizes alone cleared, a new measurement would still reuse an old
    // layout. The measurement count is kept.
    Cache().clear();
    Layouts().clear();
}

} // namespace tavlo::ui
