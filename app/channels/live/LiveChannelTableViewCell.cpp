/*
 * Builds a channel row out of nested stacks: the channel name above a programme row, which holds a
 * column of times beside a column of titles, with the logo to the left of it all. The constructor
 * makes and colours the views, and InstallConstraints places them later. From then on Show is the
 * one path for data, whether called directly or by the binding when the item changes. It rewrites
 * every label and the logo address, so a reused row keeps nothing of its former channel.
 */
#include "app/channels/live/LiveChannelTableViewCell.h"

#include "app/channels/ChannelScreenServices.h"
#include "app/channels/images/CachedImageView.h"
#include "app/channels/images/PlaceholderImages.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/StackView.h"
#include "ui/kit/cells/KitLabels.h"
#include "ui/kit/converters/OptionalTimeTextConverter.h"

namespace tavlo::channels {

namespace {

constexpr double kProgrammeFontSize = 12;
// The row's insets inside the content view's margins: top, left, bottom, right.
constexpr double kInsetTop = 4, kInsetLeft = 4, kInsetBottom = -4, kInsetRight = -16;
constexpr double kPiconToInfo = 12;
// One below kTimeTextResistance, so the fixed width loses to the text: a time 41 points wide
// widens the column from 35 to 41.
constexpr float kTimeColumnPriority = 750;
constexpr float kTimeColumnHugging = 751;
constexpr float kTimeTextResistance = 751;
constexpr float kTitleColumnHugging = 249;

// An absent text and an empty one count the same, so neither leaves a blank line visible.
bool HasValue(const std::optional<std::string>& text)
{
    return text && !text->empty();
}

void ShowText(ui::Label& label, const std::optional<std::string>& text)
{
    label.setText(text.value_or(std::string()));
    label.setHidden(!HasValue(text));
}

} // namespace

// InstallConstraints is not called here: it is virtual, and during construction a derived cell's
// override would not be reached. The constructor only asks for a constraint pass, by which time
// the views exist.
LiveChannelTableViewCell::LiveChannelTableViewCell()
{
    CreateViews();
    setNeedsUpdateConstraints();
}

void LiveChannelTableViewCell::CreateViews()
{
    SetMinimumHeight(kMinimumHeight);
    picon_ = std::make_shared<CachedImageView>();
    picon_->setTranslatesAutoresizingMaskIntoConstraints(false);
    picon_->setContentMode(ui::ContentMode::ScaleAspectFit);
    picon_->SetPlaceholder(PlaceholderImages::Picon());

    infoStack_ = kit::KitLabels::Stack(ui::LayoutAxis::Vertical, 2);
    titleColumn_ = kit::KitLabels::Stack(ui::LayoutAxis::Vertical);
    timeColumn_ = kit::KitLabels::Stack(ui::LayoutAxis::Vertical);
    programmeRow_ = kit::KitLabels::Stack(ui::LayoutAxis::Horizontal, 4);
    // The titles take the row's spare width; the times keep their narrow column.
    timeColumn_->setContentHuggingPriority(kTimeColumnHugging, ui::LayoutAxis::Horizontal);
    timeColumn_->setContentCompressionResistancePriority(kTimeTextResistance,
                                                         ui::LayoutAxis::Horizontal);
    titleColumn_->setContentHuggingPriority(kTitleColumnHugging, ui::LayoutAxis::Horizontal);

    channelTitle_ = kit::KitLabels::OneLine(ui::Font::preferredFont(ui::TextStyle::Body));
    const auto small = ui::Font::systemFont(kProgrammeFontSize);
    nowTitle_ = kit::KitLabels::OneLine(small);
    nextTitle_ = kit::KitLabels::OneLine(small);
    nowTime_ = kit::KitLabels::OneLine(small);
    nextTime_ = kit::KitLabels::OneLine(small);
    for (auto* time : {nowTime_.get(), nextTime_.get()}) {
        time->setTextAlignment(ui::TextAlignment::Left);
        // The column's width of 35 gives way to a time that needs more (a wider font), so a
        // start time is never cut short.
        time->setContentCompressionResistancePriority(kTimeTextResistance,
                                                      ui::LayoutAxis::Horizontal);
    }

    contentView().addSubview(picon_);
    contentView().addSubview(infoStack_);
    // The order of adding is the order on screen. Both columns take the programme on now first and
    // the next one second, in the same font size, so each time stands beside its title.
    infoStack_->addArrangedSubview(channelTitle_);
    infoStack_->addArrangedSubview(programmeRow_);
    programmeRow_->addArrangedSubview(timeColumn_);
    programmeRow_->addArrangedSubview(titleColumn_);
    timeColumn_->addArrangedSubview(nowTime_);
    timeColumn_->addArrangedSubview(nextTime_);
    titleColumn_->addArrangedSubview(nowTitle_);
    titleColumn_->addArrangedSubview(nextTitle_);
    // Comes last because it dereferences the labels made above.
    ApplyPalette();
}

// Runs once, while the cell is built, so a palette installed later does not recolour existing
// cells. Without a palette the labels keep the colours they were made with.
void LiveChannelTableViewCell::ApplyPalette()
{
    const auto& palette = ChannelScreenServices::Current().Palette;
    auto selected = std::make_shared<ui::View>();
    if (palette) {
        // The list's palette background shows through: the cell's own default is the light
        // system background, under which the palette's light texts could not be read.
        setBackgroundColor(ui::Color::clear());
        channelTitle_->setTextColor(palette->TextColor);
        nowTime_->setTextColor(palette->TintColor);
        nextTime_->setTextColor(palette->TintColor);
        nowTitle_->setTextColor(palette->SubtitleColor);
        nextTitle_->setTextColor(palette->SubtitleColor);
        selected->setBackgroundColor(palette->SecondaryColor);
    }
    setSelectedBackgroundView(std::move(selected));
}

// The logo is only centred, so the row's height follows from the info stack, pinned at top and
// bottom. Across, the stack starts 4 + 40 + 12 = 56 points after the leading margin and ends 16
// before the trailing one: between margins 300 apart it is 228 wide. No flag guards against a
// second call, which would activate the whole set again.
void LiveChannelTableViewCell::InstallConstraints()
{
    auto& guide = contentView().layoutMarginsGuide();
    ui::LayoutConstraint::activate({
        picon_->leadingAnchor().constraintEqualTo(guide.leadingAnchor(), kInsetLeft),
        picon_->centerYAnchor().constraintEqualTo(guide.centerYAnchor()),
        picon_->heightAnchor().constraintEqualToConstant(kPiconSide),
        picon_->widthAnchor().constraintEqualTo(picon_->heightAnchor()),
        infoStack_->leadingAnchor().constraintEqualTo(picon_->trailingAnchor(), kPiconToInfo),
        infoStack_->topAnchor().constraintEqualTo(guide.topAnchor(), kInsetTop),
        infoStack_->bottomAnchor().constraintEqualTo(guide.bottomAnchor(), kInsetBottom),
        infoStack_->trailingAnchor().constraintEqualTo(guide.trailingAnchor(), kInsetRight),
        timeColumn_->widthAnchor()
            .constraintEqualToConstant(kTimeColumnWidth)
            ->withPriority(kTimeColumnPriority),
    });
}

void LiveChannelTableViewCell::Show(const LiveRowContent& content)
{
    // One converter, made on the first call, serves all cells.
    static const kit::OptionalTimeTextConverterA times;
    channelTitle_->setText(content.ChannelTitle.value_or(std::string()));
    picon_->SetImageAddress(content.PiconAddress);
    // Each of the four texts hides by itself, but the row's own visibility decides in the end:
    // with a next title and no title on now, the next label is not hidden, yet its row is.
    ShowText(*nowTitle_, content.NowTitle);
    ShowText(*nextTitle_, content.NextTitle);
    ShowText(*nowTime_, times.ConvertTime(content.NowStart));
    ShowText(*nextTime_, times.ConvertTime(content.NextStart));
    // The whole programme area follows the programme on now.
    programmeRow_->setHidden(!HasValue(content.NowTitle));
}

void LiveChannelTableViewCell::prepareForReuse()
{
    BaseMinimumHeightTableViewCell::prepareForReuse();
    // Ends the tie to the former item, whose later changes would otherwise be drawn into a row
    // that may show another channel by then.
    binding_.Clear();
    picon_->Cancel();
}

} // namespace tavlo::channels
