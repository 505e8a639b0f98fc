#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/ReusableView.h"

#include <memory>

namespace tavlo::ui {

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType {
    None,
    DisclosureIndicator,
    DetailDisclosureButton,
    Checkmark,
    DetailButton
};
enum class TableViewCellSelectionStyle { None, Default };
enum class TableViewCellEditingStyle { None, Delete, Insert };
// Whether an editing table shows selection circles (multiple selection) or delete controls.
enum class TableViewCellEditingControl { None, Selection, Delete, Insert };

// One row of a table: a content view for the row's own views, or the built-in text, detail
// and image in one of the standard arrangements; an accessory at the trailing edge.
class TableViewCell : public ReusableView {
public:
    static constexpr double kDefaultHeight = 44;

    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default);

    TableViewCellStyle style() const { return style_; }
    View& contentView() { return *contentView_; }
    // Made on first use, so that cells with their own content carry no unused labels.
    Label& textLabel();
    Label& detailTextLabel();
    ImageView& imageView();
    bool hasTextLabel() const { return textLabel_ != nullptr; }

    TableViewCellAccessoryType accessoryType() const { return accessory_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> view);
    TableViewCellSelectionStyle selectionStyle = TableViewCellSelectionStyle::Default;
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    // Shown while selected or highlighted; a light grey by default.
    View& selectedBackgroundView();
    void setSelectedBackgroundView(std::shared_ptr<View> view);
    EdgeInsets separatorInset{0, 16, 0, 0};

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    bool isEditing() const { return editingControl_ != TableViewCellEditingControl::None; }
    TableViewCellEditingControl editingControl() const { return editingControl_; }
    void setEditingControl(TableViewCellEditingControl control);
    // Set by the table: whether the hairline under this row shows (not under a section's last
    // row in grouped tables).
    void setShowsSeparator(bool shows);
    // The horizontal shift of the content while swipe actions are revealed.
    double swipeOffset() const { return swipeOffset_; }
    void setSwipeOffset(double offset);

    // The height the row needs at `width`: Auto Layout of the content view's own views when it
    // has any, else the built-in labels.
    virtual double heightFittingWidth(double width);

    void prepareForReuse() override;
    void layoutSubviews() override;
    void drawRect(cairo_t* cr, Rect dirty) override;
    bool drawsContent() const override { return true; }
    void drawOverSubviews(cairo_t* cr) override;

private:
    Rect contentFrame() const;
    double leadingControlWidth() const;
    double accessoryWidth() const;
    void layoutBuiltInViews(Rect area);
    void updateBackgrounds();

    TableViewCellStyle style_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_, detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    TableViewCellAccessoryType accessory_ = TableViewCellAccessoryType::None;
    std::shared_ptr<View> accessoryView_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    bool selected_ = false;
    bool highlighted_ = false;
    bool showsSeparator_ = true;
    double swipeOffset_ = 0;
    TableViewCellEditingControl editingControl_ = TableViewCellEditingControl::None;
};

} // namespace tavlo::ui
