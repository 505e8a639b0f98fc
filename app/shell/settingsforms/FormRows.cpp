/*
 * Builds a form in steps that depend on their order. The Add methods create rows through NewRow,
 * which supplies the stack and caption, and each adds its one input below. Install then puts the
 * stacks and new separators on the scroll view, and MakeConstraints places them in an order the
 * caller chooses. ContentHeight adds up the same heights and gaps, so both should be given the
 * same order.
 */
#include "app/shell/settingsforms/FormRows.h"

#include "platform/ui/LayoutGuide.h"

namespace tavlo::shell {

FormRows::FormRows(std::shared_ptr<const FormPalette> palette)
    : palette_(std::move(palette)), scroll_(std::make_shared<ui::ScrollView>())
{
    scroll_->setTranslatesAutoresizingMaskIntoConstraints(false);
}

ui::Font FormRows::CaptionFont()
{
    return ui::Font::systemFont(13, ui::FontWeight::Semibold);
}

ui::Font FormRows::InputFont()
{
    return ui::Font::systemFont(17);
}

FormRow& FormRows::NewRow(const std::string& caption)
{
    // A deque keeps its elements in place when it grows at the end, so the references the Add
    // methods return stay valid as more rows follow.
    FormRow& row = rows_.emplace_back();
    row.stack = std::make_shared<ui::StackView>();
    row.stack->setAxis(ui::LayoutAxis::Vertical);
    row.stack->setTranslatesAutoresizingMaskIntoConstraints(false);
    row.caption = std::make_shared<ui::Label>(caption);
    row.caption->setTranslatesAutoresizingMaskIntoConstraints(false);
    row.caption->setFont(CaptionFont());
    row.caption->setNumberOfLines(1);
    if (palette_)
        row.caption->setTextColor(palette_->TintColor);
    row.stack->addArrangedSubview(row.caption);
    return row;
}

FormRow& FormRows::AddTextField(const std::string& caption, const std::string& placeholder,
                                std::optional<ui::KeyboardType> keyboard, ui::SecureEntry secure)
{
    FormRow& row = NewRow(caption);
    row.field = std::make_shared<ui::TextField>();
    row.field->setTranslatesAutoresizingMaskIntoConstraints(false);
    row.field->setBorderStyle(ui::TextBorderStyle::None);
    row.field->setFont(InputFont());
    // With no keyboard type given, the field keeps its own default.
    if (keyboard)
        row.field->setKeyboardType(*keyboard);
    row.field->setSecureTextEntry(secure);
    row.field->setPlaceholder(placeholder);
    if (palette_) {
        row.field->setTextColor(palette_->TextColor);
        // A kind of 1 asks for the dark keyboard and every other value for the light one; without
        // a palette the field's default stays.
        row.field->setKeyboardAppearance(palette_->AppearanceKind == 1
                                             ? ui::KeyboardAppearance::Dark
                                             : ui::KeyboardAppearance::Light);
    }
    row.stack->addArrangedSubview(row.field);
    return row;
}

FormRow& FormRows::AddValueLabel(const std::string& caption, const std::string& initialText)
{
    FormRow& row = NewRow(caption);
    row.value = std::make_shared<ui::Label>(initialText);
    row.value->setTranslatesAutoresizingMaskIntoConstraints(false);
    row.value->setFont(InputFont());
    row.value->setNumberOfLines(1);
    // The label stands in for an input that opens a picker, so it has to receive touches.
    row.value->setUserInteractionEnabled(true);
    if (palette_)
        row.value->setTextColor(palette_->TextColor);
    row.stack->addArrangedSubview(row.value);
    return row;
}

FormRow& FormRows::AddTextView(const std::string& caption, const std::string& hint,
                               double rowHeight, double inputHeight)
{
    FormRow& row = NewRow(caption);
    // The row height replaces the default 60 and sizes the whole stack, caption included; the
    // input height applies to the text view alone.
    row.height = rowHeight;
    row.inputHeight = inputHeight;
    row.textView = std::make_shared<ui::TextView>();
    row.textView->setTranslatesAutoresizingMaskIntoConstraints(false);
    row.textView->setFont(InputFont());
    // The hint is the view's real text, not a placeholder, so reading the text returns the hint
    // until something replaces it. The subtitle colour sets it apart from typed text.
    row.textView->setText(hint);
    row.textView->setBackgroundColor(ui::Color::clear());
    if (palette_)
        row.textView->setTextColor(palette_->SubtitleColor);
    row.stack->addArrangedSubview(row.textView);
    return row;
}

// Call this after the last Add method: a row added later gets neither a place on the scroll view
// nor a separator.
void FormRows::Install(ui::View& root)
{
    root.setLayoutMargins({8, 16, 8, 16});
    root.addSubview(scroll_);
    for (FormRow& row : rows_) {
        scroll_->addSubview(row.stack);
        // A hairline under each input, so the rows read as fields.
        row.separator = std::make_shared<ui::View>();
        row.separator->setTranslatesAutoresizingMaskIntoConstraints(false);
        row.separator->setBackgroundColor(palette_ ? palette_->SecondaryColor
                                                   : ui::Color::rgba8(60, 60, 67, 74));
        scroll_->addSubview(row.separator);
    }
    if (palette_)
        root.setBackgroundColor(palette_->BackgroundColor);
}

// Needs Install first, since the constraints tie the rows to the root's margins and separators
// exist only from then on. The constraints are returned, not activated. A row left out of the
// order gets none, and the pointers in it must not be null.
std::vector<ui::ConstraintPtr>
FormRows::MakeConstraints(ui::View& root, const std::vector<const FormRow*>& order) const
{
    auto& guide = root.layoutMarginsGuide();
    std::vector<ui::ConstraintPtr> constraints{
        scroll_->topAnchor().constraintEqualTo(guide.topAnchor()),
        scroll_->bottomAnchor().constraintEqualTo(guide.bottomAnchor()),
        scroll_->trailingAnchor().constraintEqualTo(guide.trailingAnchor()),
        scroll_->leadingAnchor().constraintEqualTo(guide.leadingAnchor()),
    };
    const FormRow* previous = nullptr;
    for (const FormRow* row : order) {
        // The first row starts at the top of the scrolling content, each later one 8 points below
        // the stack before it. Nothing here fixes the content's bottom edge.
        constraints.push_back(previous ? row->stack->topAnchor().constraintEqualTo(
                                             previous->stack->bottomAnchor(), kRowGap)
                                       : row->stack->topAnchor().constraintEqualTo(
                                             scroll_->contentLayoutGuide().topAnchor()));
        // The sides follow the root's margins instead of the scrolling content, so a row is as
        // wide as the visible form.
        constraints.push_back(row->stack->leadingAnchor().constraintEqualTo(guide.leadingAnchor()));
        constraints.push_back(
            row->stack->trailingAnchor().constraintEqualTo(guide.trailingAnchor()));
        constraints.push_back(row->stack->heightAnchor().constraintEqualToConstant(row->height));
        if (row->separator) {
            constraints.push_back(row->separator->topAnchor().constraintEqualTo(
                row->stack->bottomAnchor(), kRowGap / 2));
            constraints.push_back(
                row->separator->leadingAnchor().constraintEqualTo(row->stack->leadingAnchor()));
            constraints.push_back(
                row->separator->trailingAnchor().constraintEqualTo(row->stack->trailingAnchor()));
            constraints.push_back(row->separator->heightAnchor().constraintEqualToConstant(1));
        }
        if (row->textView && row->inputHeight)
            constraints.push_back(
                row->textView->heightAnchor().constraintEqualToConstant(*row->inputHeight));
        previous = row;
    }
    return constraints;
}

double FormRows::ContentHeight(const std::vector<const FormRow*>& order)
{
    double height = 0;
    for (const FormRow* row : order)
        height += row->height;
    // Gaps lie only between rows: three rows of 60 take 180 + 2 * 8 = 196. The check keeps the
    // unsigned size() - 1 from wrapping round for an empty order, which gives 0.
    if (!order.empty())
        height += kRowGap * double(order.size() - 1);
    return height;
}

} // namespace tavlo::shell
