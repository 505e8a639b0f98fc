/*
 * Builds the information band once, at construction: a dark frosted backdrop whose vibrancy layer
 * holds a row of two label columns, a separator and a description. The four row labels start
 * hidden and empty, and the owner fills and shows them through the view's accessors. Positions
 * form a chain from the top of the safe area: row, separator, description.
 */
#include "app/channels/player/TavloPlayerInfoView.h"

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"

namespace tavlo::channels {

namespace {

// The label with the higher hugging priority resists growing beyond its text, so at 750 against
// 250 the spare width goes to the titles.
constexpr float kValueHugging = 750;
constexpr float kTitleHugging = 250;

std::shared_ptr<ui::Label> BandLabel(ui::Font font, ui::TextAlignment alignment)
{
    auto label = std::make_shared<ui::Label>();
    label->setFont(std::move(font));
    label->setTextColor(ui::Color::white());
    label->setTextAlignment(alignment);
    // Hidden until there is text. A stack view leaves hidden views out of its layout, so a label
    // shown alone gets the whole column.
    label->setHidden(true);
    return label;
}

std::shared_ptr<ui::StackView> Column(std::shared_ptr<ui::Label> top,
                                      std::shared_ptr<ui::Label> bottom)
{
    auto column = std::make_shared<ui::StackView>(
        std::vector<std::shared_ptr<ui::View>>{std::move(top), std::move(bottom)});
    column->setAxis(ui::LayoutAxis::Vertical);
    // Equal shares in both columns put the subtitle level with the second value when all four
    // labels show.
    column->setDistribution(ui::StackViewDistribution::FillEqually);
    return column;
}

} // namespace

TavloPlayerInfoView::TavloPlayerInfoView()
{
    CreateViews();
}

void TavloPlayerInfoView::CreateViews()
{
    // The backdrop comes first because its vibrancy content view becomes the parent of the row,
    // the separator and the description.
    background_ = FrostedBackground::Fill(*this, ui::BlurStyle::Dark);

    title_ = BandLabel(ui::Font::systemFont(20), ui::TextAlignment::Natural);
    subtitle_ = BandLabel(ui::Font::systemFont(14), ui::TextAlignment::Natural);
    firstValue_ = BandLabel(ui::Font::systemFont(20), ui::TextAlignment::Right);
    secondValue_ = BandLabel(ui::Font::systemFont(14), ui::TextAlignment::Right);
    titleColumn_ = Column(title_, subtitle_);
    valueColumn_ = Column(firstValue_, secondValue_);

    // The order of the list is the order on screen: values at the leading side, titles after them.
    row_ = std::make_shared<ui::StackView>(
        std::vector<std::shared_ptr<ui::View>>{valueColumn_, titleColumn_});
    row_->setTranslatesAutoresizingMaskIntoConstraints(false);
    row_->setDistribution(ui::StackViewDistribution::Fill);
    row_->setSpacing(kRowSpacing);

    separator_ = std::make_shared<ui::View>();
    separator_->setTranslatesAutoresizingMaskIntoConstraints(false);
    separator_->setBackgroundColor(ui::Color::white());

    description_ = std::make_shared<ui::Label>();
    description_->setTranslatesAutoresizingMaskIntoConstraints(false);
    description_->setFont(ui::Font::preferredFont(ui::TextStyle::Body));
    description_->setTextColor(ui::Color::white());
    // Zero lifts the line limit, so a long description wraps instead of being cut to one line.
    description_->setNumberOfLines(0);

    auto& content = background_.vibrancy->contentView();
    content.addSubview(row_);
    content.addSubview(separator_);
    content.addSubview(description_);

    // The content keeps to the safe area while the backdrop fills the view to its edges.
    auto& guide = safeAreaLayoutGuide();
    ui::LayoutConstraint::activate({
        row_->topAnchor().constraintEqualTo(guide.topAnchor(), kRowTop),
        row_->trailingAnchor().constraintEqualTo(guide.trailingAnchor(), -kSideMargin),
        row_->leadingAnchor().constraintEqualTo(guide.leadingAnchor(), kSideMargin),
        row_->heightAnchor().constraintEqualToConstant(kRowHeight),
        separator_->topAnchor().constraintEqualTo(row_->bottomAnchor(), kSeparatorGap),
        separator_->trailingAnchor().constraintEqualTo(guide.trailingAnchor(), -kSideMargin),
        separator_->leadingAnchor().constraintEqualTo(guide.leadingAnchor(), kSideMargin),
        separator_->heightAnchor().constraintEqualToConstant(kSeparatorHeight),
        description_->topAnchor().constraintEqualTo(separator_->bottomAnchor(), kDescriptionGap),
        description_->trailingAnchor().constraintEqualTo(guide.trailingAnchor(), -kSideMargin),
        description_->leadingAnchor().constraintEqualTo(guide.leadingAnchor(), kSideMargin),
    });
    setNeedsUpdateConstraints();
    // The values keep the width of their text; the titles take the rest of the row.
    for (auto* value : {firstValue_.get(), secondValue_.get()})
        value->setContentHuggingPriority(kValueHugging, ui::LayoutAxis::Horizontal);
    // Set on the labels rather than on the columns, whose width follows from the labels inside
    // them.
    for (auto* title : {title_.get(), subtitle_.get()})
        title->setContentHuggingPriority(kTitleHugging, ui::LayoutAxis::Horizontal);
}

} // namespace tavlo::channels
