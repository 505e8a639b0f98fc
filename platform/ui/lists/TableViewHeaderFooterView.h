#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/lists/ReusableView.h"

namespace tavlo::ui {

enum class TableViewStyle { Plain, Grouped, InsetGrouped };
enum class HeaderFooterKind { Header, Footer };

// A section's header or footer with a title, drawn as the table's style wants it.
class TableViewHeaderFooterView : public ReusableView {
public:
    TableViewHeaderFooterView();
    Label& textLabel() { return *textLabel_; }
    View& contentView() { return *contentView_; }
    void configure(TableViewStyle style, HeaderFooterKind kind, double horizontalInset);
    // The height the title needs at `width`.
    double heightFittingWidth(double width) const;
    void layoutSubviews() override;

private:
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    TableViewStyle style_ = TableViewStyle::Plain;
    HeaderFooterKind kind_ = HeaderFooterKind::Header;
    double inset_ = 0;
};

} // namespace tavlo::ui
