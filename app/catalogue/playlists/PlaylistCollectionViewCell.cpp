/*
 * Builds the two kinds of tile in the playlist grid and fills the playlist one with its item. Both
 * constructors make the view tree once on the same gradient and then ask for a constraint pass;
 * updateConstraints pins the views in that pass, a single time. Bind can run many times on one
 * cell: the views stay, while the binding set is replaced and the subtitle read anew. The add tile
 * has no item and takes only a palette.
 */
#include "app/catalogue/playlists/PlaylistCollectionViewCell.h"

#include "app/catalogue/playlists/PlaylistTileStyle.h"
#include "app/shell/settingsforms/FormRows.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"

namespace tavlo::catalogue {

namespace {

// The two points are fractions of the view's size, so (0, 0.5) to (1, 0.5) runs level from the
// middle of the left edge to the middle of the right edge, whatever size the tile has.
std::shared_ptr<kit::GradientView> TileGradient()
{
    auto gradient = std::make_shared<kit::GradientView>(
        std::vector{PlaylistTileStyle::GradientStart(), PlaylistTileStyle::Accent()},
        ui::Point{0, 0.5}, ui::Point{1, 0.5}, std::vector<double>{});
    // TileConstraints places this view; constraints made from its frame as well would conflict
    // with those.
    gradient->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Cuts the subviews at the rounded corners too. It would also cut off a shadow set on this
    // view, so TileShadow goes on the content view instead.
    gradient->setClipsToBounds(true);
    gradient->layer().setCornerRadius(PlaylistTileStyle::kCornerRadius);
    return gradient;
}

// Puts the shadow on the content view's layer, behind everything the tile draws. It falls 3 points
// downwards and is blurred by a radius of 4.
void TileShadow(ui::View& content)
{
    content.layer().setShadowColor(ui::Color::black());
    content.layer().setShadowOffset({0, 3});
    content.layer().setShadowOpacity(0.4);
    content.layer().setShadowRadius(4);
}

// Keeps a text on one line by shrinking its font to no less than 0.6 of its size: a 17 point name
// can go down to 10.2 points, a 12 point subtitle to 7.2.
void ShrinkingText(ui::Label& label, ui::Font font)
{
    label.setFont(font);
    label.setNumberOfLines(1);
    label.setAdjustsFontSizeToFitWidth(true);
    label.setMinimumScaleFactor(0.6);
}

// The tile's gradient fills the content view's margins; the centred square (icon or plus
// sign) is 80 points.
std::vector<ui::ConstraintPtr> TileConstraints(ui::View& background, ui::View& centred,
                                               ui::LayoutGuide& guide)
{
    // The width follows the height, so the one constant of 80 sets both sides of the square. Both
    // views must already be inside the content view when these are activated, since a constraint
    // needs a common ancestor.
    return {
        background.topAnchor().constraintEqualTo(guide.topAnchor()),
        background.bottomAnchor().constraintEqualTo(guide.bottomAnchor()),
        background.leadingAnchor().constraintEqualTo(guide.leadingAnchor()),
        background.trailingAnchor().constraintEqualTo(guide.trailingAnchor()),
        centred.heightAnchor().constraintEqualToConstant(80),
        centred.widthAnchor().constraintEqualTo(centred.heightAnchor()),
        centred.centerXAnchor().constraintEqualTo(guide.centerXAnchor()),
        centred.centerYAnchor().constraintEqualTo(guide.centerYAnchor()),
    };
}

} // namespace

PlaylistCollectionViewCell::PlaylistCollectionViewCell()
    : background_(TileGradient()), icon_(std::make_shared<PlaylistIconView>()),
      bar_(std::make_shared<ui::View>()), stack_(std::make_shared<ui::StackView>()),
      title_(std::make_shared<ui::Label>()), subtitle_(std::make_shared<ui::Label>()),
      spinner_(std::make_shared<ui::ActivityIndicatorView>())
{
    icon_->setTranslatesAutoresizingMaskIntoConstraints(false);
    icon_->setClipsToBounds(true);
    icon_->layer().setCornerRadius(PlaylistTileStyle::kCornerRadius);
    // Half transparent, so the gradient shows through the icon.
    icon_->SetIconColor(ui::Color::white(1, 0.5));
    bar_->setTranslatesAutoresizingMaskIntoConstraints(false);
    bar_->setClipsToBounds(true);
    bar_->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.3));
    // The bar shares the gradient's bottom corners, so it needs the same radius to follow their
    // curve.
    bar_->layer().setCornerRadius(PlaylistTileStyle::kCornerRadius);
    stack_->setTranslatesAutoresizingMaskIntoConstraints(false);
    stack_->setAxis(ui::LayoutAxis::Vertical);
    // The bar leaves the stack 42 points (50 less 4 above and 4 below), shared out in proportion
    // to the labels' own heights.
    stack_->setDistribution(ui::StackViewDistribution::FillProportionally);
    stack_->setAlignment(ui::StackViewAlignment::Fill);
    ShrinkingText(*title_, ui::Font::systemFont(17, ui::FontWeight::Semibold));
    ShrinkingText(*subtitle_, shell::FormRows::CaptionFont().withSize(12));
    // These two colours last until Bind is given a palette.
    title_->setTextColor(ui::Color::white());
    subtitle_->setTextColor(ui::Color::white(1, 0.8));
    stack_->addArrangedSubview(title_);
    stack_->addArrangedSubview(subtitle_);
    spinner_->setTranslatesAutoresizingMaskIntoConstraints(false);
    spinner_->setColor(ui::Color::white());
    // Stopping the spinner also hides it, so the IsIdle binding in Bind needs no separate
    // visibility switch.
    spinner_->setHidesWhenStopped(true);
    TileShadow(contentView());
    // Order matters here: the bar is added after the gradient and so lies over its lower part. The
    // icon goes inside the gradient and is therefore also beneath the bar. In the bar, the spinner
    // comes after the stack and lies over the texts.
    contentView().addSubview(background_);
    contentView().addSubview(bar_);
    bar_->addSubview(stack_);
    bar_->addSubview(spinner_);
    background_->addSubview(icon_);
    setNeedsUpdateConstraints();
}

// Name and idle state follow the item through bindings, but the subtitle is computed once per
// call, so a change in what it tells shows only at the next Bind. When a subtitle function is
// given, `item` must not be null, because it is dereferenced for it.
void PlaylistCollectionViewCell::Bind(const std::shared_ptr<viewmodels::PlaylistTileItem>& item,
                                      const shell::FormPalette* palette,
                                      const TileSubtitle& subtitle)
{
    // Only the presence of the palette counts; its own colours are not read. Null leaves the
    // labels' colours as they are.
    if (palette) {
        // The tile's artwork is the same in both modes, so its texts keep the dark mode's colours.
        const auto onArtwork = shell::FormPalette::Dark();
        title_->setTextColor(onArtwork.TextColor.withAlphaComponent(0.8));
        subtitle_->setTextColor(onArtwork.SubtitleColor.withAlphaComponent(0.8));
    }
    // Replacing the set lets go of the one made for the previous item when the cell is reused. The
    // handlers below capture a bare `this`, which relies on the set being owned by this cell.
    bindings_ = std::make_unique<mvvm::BindingSet>(item);
    bindings_->Bind<std::string>([this](const std::string& name) { title_->setText(name); },
                                 "Name");
    bindings_->Bind<bool>(
        [this](const bool& idle) {
            if (idle)
                spinner_->stopAnimating();
            else
                spinner_->startAnimating();
        },
        "IsIdle");
    // Without a subtitle function the text is cleared, so a reused cell does not keep the subtitle
    // of its previous playlist.
    subtitle_->setText(subtitle ? subtitle(*item) : std::string());
}

void PlaylistCollectionViewCell::updateConstraints()
{
    kit::ResizableOnTouchCollectionViewCell::updateConstraints();
    // The layout system can ask for this pass repeatedly, and without the flag each pass would add
    // another full set of constraints.
    if (constraintsCreated_)
        return;
    constraintsCreated_ = true;
    auto& guide = contentView().layoutMarginsGuide();
    auto constraints = TileConstraints(*background_, *icon_, guide);
    // The bar has no top constraint: its bottom edge and its height of 50 place it. Positions grow
    // to the right and downwards, so the far edges need negative constants: 12 and -12 both inset
    // the stack.
    constraints.insert(constraints.end(),
                       {
                           bar_->bottomAnchor().constraintEqualTo(guide.bottomAnchor()),
                           bar_->leadingAnchor().constraintEqualTo(guide.leadingAnchor()),
                           bar_->trailingAnchor().constraintEqualTo(guide.trailingAnchor()),
                           bar_->heightAnchor().constraintEqualToConstant(50),
                           stack_->topAnchor().constraintEqualTo(bar_->topAnchor(), 4),
                           stack_->bottomAnchor().constraintEqualTo(bar_->bottomAnchor(), -4),
                           stack_->leadingAnchor().constraintEqualTo(bar_->leadingAnchor(), 12),
                           stack_->trailingAnchor().constraintEqualTo(bar_->trailingAnchor(), -12),
                           spinner_->centerYAnchor().constraintEqualTo(stack_->centerYAnchor()),
                           spinner_->rightAnchor().constraintEqualTo(stack_->rightAnchor(), -16),
                       });
    ui::LayoutConstraint::activate(constraints);
}

// Uses the same gradient and shadow as a playlist tile, with a label inside the gradient where the
// other tile has its icon.
AddPlaylistCollectionViewCell::AddPlaylistCollectionViewCell()
    : background_(TileGradient()), label_(std::make_shared<ui::Label>(kAddSign))
{
    label_->setTranslatesAutoresizingMaskIntoConstraints(false);
    label_->setFont(ui::Font::systemFont(90, ui::FontWeight::Light));
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setTextColor(ui::Color::white(1, 0.8));
    background_->addSubview(label_);
    TileShadow(contentView());
    contentView().addSubview(background_);
    setNeedsUpdateConstraints();
}

// As in Bind, the palette acts as a switch only, and null keeps the colour already set.
void AddPlaylistCollectionViewCell::ApplyPalette(const shell::FormPalette* palette)
{
    // Drawn on the tile's artwork, like the playlist tiles' names.
    if (palette)
        label_->setTextColor(shell::FormPalette::Dark().TextColor.withAlphaComponent(0.8));
}

void AddPlaylistCollectionViewCell::updateConstraints()
{
    kit::ResizableOnTouchCollectionViewCell::updateConstraints();
    if (constraintsCreated_)
        return;
    constraintsCreated_ = true;
    // The label takes the icon's place in the shared helper, so the plus sign is centred in the
    // same 80 point square as the playlist icon.
    ui::LayoutConstraint::activate(
        TileConstraints(*background_, *label_, contentView().layoutMarginsGuide()));
}

} // namespace tavlo::catalogue
