#pragma once

#include "app/shell/settingsforms/FormPalette.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/text/TextView.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::shell {

// One row of a form: a caption above one input (a text field, a value label that opens a picker,
// or a multi-line text view), in a vertical stack.
struct FormRow {
    std::shared_ptr<ui::StackView> stack;
    std::shared_ptr<ui::Label> caption;
    std::shared_ptr<ui::TextField> field;
    std::shared_ptr<ui::Label> value;
    std::shared_ptr<ui::TextView> textView;
    // The hairline under the row, made when the rows are installed.
    std::shared_ptr<ui::View> separator;
    double height = 60;
    // The text view's own height inside a taller row.
    std::optional<double> inputHeight;
};

// Builds the rows that the playlist and settings forms share: a scrolling column of rows, each
// 60 points high and 8 points below the previous one, pinned to the root view's margins. The
// colours come from the palette when there is one; without it the rows keep the toolkit's
// default colours. Main thread only.
class FormRows {
public:
    static constexpr double kRowHeight = 60;
    static constexpr double kRowGap = 8;

    explicit FormRows(std::shared_ptr<const FormPalette> palette);

    // The two fonts of every form: captions above the inputs and the typed text.
    static ui::Font CaptionFont();
    static ui::Font InputFont();

    FormRow& AddTextField(const std::string& caption, const std::string& placeholder,
                          std::optional<ui::KeyboardType> keyboard = std::nullopt,
                          ui::SecureEntry secure = ui::SecureEntry::Off);
    FormRow& AddValueLabel(const std::string& caption, const std::string& initialText);
    FormRow& AddTextView(const std::string& caption, const std::string& hint, double rowHeight,
                         double inputHeight);

    const std::shared_ptr<ui::ScrollView>& ScrollView() const { return scroll_; }
    const std::deque<FormRow>& Rows() const { return rows_; }

    // Puts the scroll view on `root` and every row's stack, in building order, on the scroll
    // view; colours the root and the rows when a palette is set.
    void Install(ui::View& root);
    // The scroll view fills the root's margins; the rows follow each other in `order`.
    std::vector<ui::ConstraintPtr> MakeConstraints(ui::View& root,
                                                   const std::vector<const FormRow*>& order) const;
    // The height the rows in `order` take, gaps included: the form's scrollable height.
    static double ContentHeight(const std::vector<const FormRow*>& order);

private:
    FormRow& NewRow(const std::string& caption);

    std::shared_ptr<const FormPalette> palette_;
    std::shared_ptr<ui::ScrollView> scroll_;
    std::deque<FormRow> rows_;
};

} // namespace tavlo::shell
