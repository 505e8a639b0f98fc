/*
 * Lays out a guide channel's row and fills it from a LiveRowContent. The constructor builds and
 * colours the views and asks for a constraint pass; InstallConstraints ties the logo, the top line
 * and the text stack to the content view's margins. Show rewrites every line on each call, so no
 * text of the previous item remains, and prepareForReuse lets go of the item and its logo.
 */
#include "app/channels/guide/EPGChannelTableViewCell.h"

#include "app/channels/ChannelScreenServices.h"
#include "app/channels/images/CachedImageView.h"
#include "app/channels/images/PlaceholderImages.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/StackView.h"
#include "ui/kit/cells/KitLabels.h"
#include "ui/kit/converters/OptionalTimeTextConverter.h"

#include <algorithm>
#include <cmath>

namespace tavlo::channels {

namespace {

// No text and empty text are treated alike: the label is emptied and hidden, and a later non-empty
// text shows it again.
void ShowGuideLine(ui::Label& label, const std::optional<std::string>& text)
{
    label.setText(text.value_or(std::string()));
    label.setHidden(!text || text->empty());
}

// The top line is 10 points high, or as high as one line of its font when that is more: the
// toolkit cuts off text that does not fit its label.
double TopLineHeight(const ui::Label& topLine)
{
    // A separate label with a fixed text is measured, so the result does not depend on what the
    // top line shows. A line of 13.2 points gives 14; one of 8.4 is rounded up to 9 and then
    // raised to 10.
    ui::Label probe;
    probe.setFont(topLine.font());
    probe.setText("00:00");
    return std::max(EPGChannelTableViewCell::kTopLineHeight,
                    std::ceil(probe.intrinsicContentSize().height));
}

} // namespace

EPGChannelTableViewCell::EPGChannelTableViewCell()
{
    // The views come first: InstallConstraints dereferences them and measures with the top line's
    // font.
    CreateViews();
    setNeedsUpdateConstraints();
}

void EPGChannelTableViewCell::CreateViews()
{
    SetMinimumHeight(kMinimumHeight);
    picon_ = std::make_shared<CachedImageView>();
    picon_->setTranslatesAutoresizingMaskIntoConstraints(false);
    picon_->setContentMode(ui::ContentMode::ScaleAspectFit);
    picon_->SetPlaceholder(PlaceholderImages::Picon());

    outerStack_ = kit::KitLabels::Stack(ui::LayoutAxis::Vertical, kStackSpacing);
    innerStack_ = kit::KitLabels::Stack(ui::LayoutAxis::Vertical);
    title_ = kit::KitLabels::OneLine(ui::Font::preferredFont(ui::TextStyle::Body));
    const auto caption = ui::Font::preferredFont(ui::TextStyle::Caption1);
    firstCaption_ = kit::KitLabels::OneLine(caption);
    secondCaption_ = kit::KitLabels::OneLine(caption);
    topLine_ = kit::KitLabels::OneLine(caption);
    topLine_->setTextAlignment(ui::TextAlignment::Left);

    contentView().addSubview(picon_);
    contentView().addSubview(topLine_);
    contentView().addSubview(outerStack_);
    outerStack_->addArrangedSubview(title_);
    outerStack_->addArrangedSubview(innerStack_);
    innerStack_->addArrangedSubview(firstCaption_);
    innerStack_->addArrangedSubview(secondCaption_);
    ApplyPalette();
}

void EPGChannelTableViewCell::ApplyPalette()
{
    const auto& palette = ChannelScreenServices::Current().Palette;
    // Without a palette the labels keep the colours they were made with, and no selection
    // background is set.
    if (!palette)
        return;
    title_->setTextColor(palette->TextColor);
    topLine_->setTextColor(palette->TintColor);
    firstCaption_->setTextColor(palette->SubtitleColor);
    secondCaption_->setTextColor(palette->SubtitleColor);
    auto selected = std::make_shared<ui::View>();
    selected->setBackgroundColor(palette->SecondaryColor);
    setSelectedBackgroundView(std::move(selected));
}

void EPGChannelTableViewCell::InstallConstraints()
{
    auto& guide = contentView().layoutMarginsGuide();
    // The text starts 52 points from the leading margin: the logo's 40 and a gap of 12. The top
    // line's height is a constant, so the stack does not move when that line is hidden; with a
    // height of 14 it starts 20 points below the top margin.
    ui::LayoutConstraint::activate({
        picon_->leadingAnchor().constraintEqualTo(guide.leadingAnchor()),
        picon_->centerYAnchor().constraintEqualTo(guide.centerYAnchor()),
        picon_->heightAnchor().constraintEqualToConstant(kPiconSide),
        picon_->widthAnchor().constraintEqualTo(picon_->heightAnchor()),
        topLine_->topAnchor().constraintEqualTo(guide.topAnchor()),
        topLine_->leadingAnchor().constraintEqualTo(picon_->trailingAnchor(), kPiconToText),
        topLine_->trailingAnchor().constraintEqualTo(guide.trailingAnchor(), -kPiconToText),
        topLine_->heightAnchor().constraintEqualToConstant(TopLineHeight(*topLine_)),
        outerStack_->topAnchor().constraintEqualTo(topLine_->bottomAnchor(), kTopLineToStack),
        outerStack_->bottomAnchor().constraintEqualTo(guide.bottomAnchor()),
        outerStack_->trailingAnchor().constraintEqualTo(guide.trailingAnchor()),
        outerStack_->leadingAnchor().constraintEqualTo(picon_->trailingAnchor(), kPiconToText),
    });
}

void EPGChannelTableViewCell::Show(const LiveRowContent& content)
{
    static const kit::OptionalTimeTextConverterA times;
    picon_->SetImageAddress(content.PiconAddress);
    title_->setText(content.ChannelTitle.value_or(std::string()));
    ShowGuideLine(*topLine_, times.ConvertTime(content.NowStart));
    ShowGuideLine(*firstCaption_, content.NowTitle);
    // The start time is put only before a non-empty title: 20:15 and "News" become one line with
    // two spaces between them. Without a time the title stands alone, and a time without a title
    // leaves the line hidden.
    std::optional<std::string> next = content.NextTitle;
    if (next && !next->empty())
        if (const auto start = times.ConvertTime(content.NextStart); start && !start->empty())
            next = *start + "  " + *next;
    ShowGuideLine(*secondCaption_, next);
}

void EPGChannelTableViewCell::prepareForReuse()
{
    BaseMinimumHeightTableViewCell::prepareForReuse();
    // Until the next SetItem the cell stands for no channel, so neither the old item's changes nor
    // its logo should still reach it.
    binding_.Clear();
    picon_->Cancel();
}

} // namespace tavlo::channels
