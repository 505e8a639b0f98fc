/*
 * Builds screens straight from views and layers, without view controllers, and returns them as a
 * name with a root view. The stacks and scroll screens are placed by constraints, the effects and
 * animation screens by fixed frames. Poster makes the sample pictures, here and for the controller
 * screens. ScrollScreen runs a layout pass itself because its scroll offset depends on it; the
 * others leave layout to the caller.
 */
#include "GalleryScreens.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/VisualEffectView.h"

#include <cmath>

namespace tavlo::gallery {

using namespace ui;

// A poster-like image: a diagonal colour ramp.
std::shared_ptr<Image> Poster(int w, int h, double hue)
{
    std::vector<std::uint32_t> px(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Runs from 0 at the top left to just under 1 at the bottom right, so pixels with
            // equal x + y share a colour. The sines are shifted by 2 radians per channel and
            // mapped into 0 to 255: with hue 0 the first pixel is 127, 243, 31.
            const double t = double(x + y) / (w + h);
            const int r = int(255 * (0.5 + 0.5 * std::sin(hue + t * 3)));
            const int g = int(255 * (0.5 + 0.5 * std::sin(hue + 2 + t * 3)));
            const int b = int(255 * (0.5 + 0.5 * std::sin(hue + 4 + t * 3)));
            // Opaque, with alpha in the top byte, then red, green and blue, the same order as the
            // cairo pixels in DrawnImage.
            px[std::size_t(y) * w + x] =
                0xff000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
        }
    return std::make_shared<Image>(w, h, std::move(px));
}

namespace {

// `lines` is the most lines the label may take; 0 means no limit.
std::shared_ptr<Label> MakeLabel(const std::string& text, Font font, Color color, int lines = 1)
{
    auto label = std::make_shared<Label>(text);
    label->setFont(std::move(font));
    label->setTextColor(color);
    label->setNumberOfLines(lines);
    return label;
}

// Holds `view` inside `to` by the given insets. Right and bottom are negated because constants
// grow rightwards and downwards. Both views must already share a hierarchy, and `view` must have
// its autoresizing translation off, as Card ensures.
void Pin(View& view, View& to, EdgeInsets in)
{
    LayoutConstraint::activate(
        {view.leadingAnchor().constraintEqualTo(to.leadingAnchor(), in.left),
         view.trailingAnchor().constraintEqualTo(to.trailingAnchor(), -in.right),
         view.topAnchor().constraintEqualTo(to.topAnchor(), in.top),
         view.bottomAnchor().constraintEqualTo(to.bottomAnchor(), -in.bottom)});
}

// The pinned row gives the card its height: the 56-point picture and two insets of 12 make at
// least 80. The card itself is not clipped, as that would cut off its shadow; the picture is.
std::shared_ptr<View> Card(const std::string& title, const std::string& subtitle, double hue)
{
    auto card = std::make_shared<View>();
    card->setBackgroundColor(Color::white());
    card->layer().setCornerRadius(12);
    card->layer().setShadowOpacity(0.2);
    card->layer().setShadowRadius(6);
    card->layer().setShadowOffset({0, 3});
    auto image = std::make_shared<ImageView>(Poster(64, 64, hue));
    image->setContentMode(ContentMode::ScaleAspectFill);
    image->setClipsToBounds(true);
    image->layer().setCornerRadius(8);
    auto texts = std::make_shared<StackView>(std::vector<std::shared_ptr<View>>{
        MakeLabel(title, Font::preferredFont(TextStyle::Headline), Color::label()),
        MakeLabel(subtitle, Font::preferredFont(TextStyle::Subheadline), Color::secondaryLabel(),
                  2)});
    texts->setAxis(LayoutAxis::Vertical);
    texts->setSpacing(4);
    auto row = std::make_shared<StackView>(std::vector<std::shared_ptr<View>>{image, texts});
    row->setSpacing(12);
    row->setAlignment(StackViewAlignment::Center);
    row->setTranslatesAutoresizingMaskIntoConstraints(false);
    card->addSubview(row);
    LayoutConstraint::activate({image->widthAnchor().constraintEqualToConstant(56),
                                image->heightAnchor().constraintEqualToConstant(56)});
    Pin(*row, *card, {12, 12, 12, 12});
    return card;
}

} // namespace

Screen StacksScreen(Size size)
{
    auto root = std::make_shared<View>(Rect{{0, 0}, size});
    root->setBackgroundColor(Color::rgba8(242, 242, 247));
    auto title = MakeLabel("Stacks of labels and images", Font::systemFont(28, FontWeight::Bold),
                           Color::label());
    auto body =
        MakeLabel("Each card is a horizontal stack of an image and a vertical stack of two labels, "
                  "placed by constraints inside a vertical stack that fills the safe area.",
                  Font::preferredFont(TextStyle::Body), Color::secondaryLabel(), 0);
    // Equals the column's width, the screen less 20 at each side, so it must change with those
    // margins or the text is measured for the wrong width.
    body->setPreferredMaxLayoutWidth(size.width - 40);
    auto button = Button::create();
    button->setTitle("Play from the start");
    button->setBackgroundColor(Color::systemBlue());
    button->setTitleColor(Color::white());
    button->layer().setCornerRadius(10);
    button->setContentEdgeInsets({10, 20, 10, 20});
    auto column = std::make_shared<StackView>(std::vector<std::shared_ptr<View>>{
        title, body, Card("News 24", "Live now: the evening bulletin", 0.3),
        Card("Cinema One", "Next: a film about a long journey home, 21:00", 1.7),
        Card("Kids", "Cartoons until eight", 3.9), button});
    column->setAxis(LayoutAxis::Vertical);
    column->setSpacing(14);
    // Leaves 24 points after the body instead of 14, setting the cards apart from the text.
    column->setCustomSpacing(24, body.get());
    column->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(column);
    // There is no bottom constraint, so the column is as high as its content.
    LayoutConstraint::activate(
        {column->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 20),
         column->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -20),
         column->topAnchor().constraintEqualTo(root->topAnchor(), 30)});
    return {"stacks", root};
}

Screen ScrollScreen(Size size)
{
    auto root = std::make_shared<View>(Rect{{0, 0}, size});
    root->setBackgroundColor(Color::white());
    auto scroll = std::make_shared<ScrollView>(Rect{{0, 0}, size});
    root->addSubview(scroll);
    std::vector<std::shared_ptr<View>> rows;
    for (int i = 0; i < 40; ++i) {
        auto row = std::make_shared<View>();
        row->setBackgroundColor(i % 2 ? Color::white() : Color::rgba8(248, 248, 250));
        auto label = MakeLabel("Channel " + std::to_string(i + 1),
                               Font::preferredFont(TextStyle::Body), Color::label());
        label->setTranslatesAutoresizingMaskIntoConstraints(false);
        row->addSubview(label);
        LayoutConstraint::activate(
            {label->leadingAnchor().constraintEqualTo(row->leadingAnchor(), 16),
             label->centerYAnchor().constraintEqualTo(row->centerYAnchor()),
             row->heightAnchor().constraintEqualToConstant(44)});
        rows.push_back(row);
    }
    auto list = std::make_shared<StackView>(rows);
    list->setAxis(LayoutAxis::Vertical);
    list->setTranslatesAutoresizingMaskIntoConstraints(false);
    scroll->addSubview(list);
    auto& content = scroll->contentLayoutGuide();
    // The edges tie the list to the content guide, so its size becomes the content size, 40 * 44 =
    // 1760 high. The width follows the frame guide instead, which leaves nothing to scroll
    // sideways.
    LayoutConstraint::activate(
        {list->leadingAnchor().constraintEqualTo(content.leadingAnchor()),
         list->trailingAnchor().constraintEqualTo(content.trailingAnchor()),
         list->topAnchor().constraintEqualTo(content.topAnchor()),
         list->bottomAnchor().constraintEqualTo(content.bottomAnchor()),
         list->widthAnchor().constraintEqualTo(scroll->frameLayoutGuide().widthAnchor())});
    // The content size must be worked out before the offset is set. At 300 the first six rows, 264
    // points, are out of sight and Channel 7 is cut by 36.
    root->layoutIfNeeded();
    scroll->setContentOffset({0, 300}); // shows the indicator too
    return {"scroll", root};
}

// Later subviews lie over earlier ones, so the backdrop and dots are added before the blur panels
// that need something behind them.
Screen EffectsScreen(Size size)
{
    auto root = std::make_shared<View>(Rect{{0, 0}, size});
    auto backdrop = std::make_shared<ImageView>(Poster(64, 64, 0.8));
    backdrop->setFrame(root->bounds());
    root->addSubview(backdrop);
    auto gradient = std::make_shared<GradientLayer>();
    gradient->setFrame({0, size.height / 2, size.width, size.height / 2});
    gradient->setColors({Color::clear(), Color::black().withAlphaComponent(0.7)});
    backdrop->layer().addSublayer(gradient);
    for (int i = 0; i < 5; ++i) {
        // A radius of 25 makes circles, at x = 30, 100, 170, 240 and 310. They span 60 to 110
        // down, within the panels' 40 to 160.
        auto dot = std::make_shared<View>(Rect{30.0 + i * 70, 60, 50, 50});
        dot->setBackgroundColor(Color::white());
        dot->layer().setCornerRadius(25);
        root->addSubview(dot);
    }
    auto light = std::make_shared<VisualEffectView>(BlurEffect{BlurStyle::Light});
    light->setFrame({20, 40, size.width / 2 - 30, 120});
    light->layer().setCornerRadius(16);
    light->setClipsToBounds(true);
    root->addSubview(light);
    auto dark = std::make_shared<VisualEffectView>(BlurEffect{BlurStyle::Dark});
    // Leaves 20 points between the panels: at width 400 the light one spans 20 to 190 and this one
    // 210 to 380.
    dark->setFrame({size.width / 2 + 10, 40, size.width / 2 - 30, 120});
    dark->layer().setCornerRadius(16);
    dark->setClipsToBounds(true);
    auto caption = MakeLabel("Dark blur", Font::preferredFont(TextStyle::Headline), Color::white());
    caption->setFrame({16, 16, 200, 24});
    // Placed in the content view, the caption is drawn over the blur, and its frame counts from
    // the panel's corner.
    dark->contentView().addSubview(caption);
    root->addSubview(dark);
    auto ring = std::make_shared<ShapeLayer>();
    ring->setFrame({0, 0, 100, 100});
    // Half the line width of 8 falls outside the path, so the inset of 10 keeps the ring 6 points
    // inside its frame.
    ring->setPath(Path::ellipse({10, 10, 80, 80}));
    ring->setFillColor(std::nullopt);
    ring->setStrokeColor(Color::systemGreen());
    ring->setLineWidth(8);
    ring->setStrokeEnd(0.7);
    auto ringView = std::make_shared<View>(Rect{30, 200, 100, 100});
    ringView->layer().addSublayer(ring);
    root->addSubview(ringView);
    auto bordered = std::make_shared<View>(Rect{160, 210, 180, 80});
    bordered->setBackgroundColor(Color::white().withAlphaComponent(0.85));
    // The mask combines bits: top left and bottom right are rounded, the other two stay square.
    bordered->layer().setCornerRadius(20);
    bordered->layer().setMaskedCorners(unsigned(CornerMask::MinXMinY) |
                                       unsigned(CornerMask::MaxXMaxY));
    bordered->layer().setBorderWidth(3);
    bordered->layer().setBorderColor(Color::systemRed());
    bordered->layer().setShadowOpacity(0.5);
    bordered->layer().setShadowRadius(8);
    bordered->layer().setShadowOffset({0, 6});
    root->addSubview(bordered);
    return {"effects", root};
}

// Returns the box at rest and puts the animation in `start`, so the caller chooses when it runs.
Screen AnimationScreen(Size size, std::function<void()>& start)
{
    auto root = std::make_shared<View>(Rect{{0, 0}, size});
    root->setBackgroundColor(Color::white());
    auto box = std::make_shared<View>(Rect{20, 40, 60, 60});
    box->setBackgroundColor(Color::systemBlue());
    box->layer().setCornerRadius(8);
    root->addSubview(box);
    // Keeps the stored callback from holding the box alive; once the box is gone, the callback
    // returns at once.
    std::weak_ptr<View> weak = box;
    start = [weak, size] {
        auto b = weak.lock();
        if (!b)
            return;
        // The block captures `b` by reference, so it has to run before this call returns. The
        // centre moves from (50, 70) to 50 points from the right edge at the same height.
        View::animateWithSpring(1.0, 0, 0.5, 0, AnimationOptions::None, [&] {
            b->setCenter({size.width - 50, 70});
            b->setTransform(AffineTransform::rotation(0.6));
            b->setBackgroundColor(Color::systemRed());
            b->setAlpha(0.6);
        });
    };
    return {"animation", root};
}

} // namespace tavlo::gallery
