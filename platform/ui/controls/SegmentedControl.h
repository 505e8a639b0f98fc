#pragma once

#include "platform/base/Event.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Responder.h"

#include <string>
#include <vector>

namespace tavlo::ui {

// A row of titled segments of which one is selected. Choosing one (tap, or Left and Right while
// focused) sends valueChanged; selecting by code does not.
class SegmentedControl : public Control, public Responder {
public:
    static constexpr int kNoSegment = -1;
    explicit SegmentedControl(std::vector<std::string> titles = {});
    static std::shared_ptr<SegmentedControl> create(std::vector<std::string> titles = {})
    {
        return std::make_shared<SegmentedControl>(std::move(titles));
    }

    int numberOfSegments() const { return int(titles_.size()); }
    const std::vector<std::string>& titles() const { return titles_; }
    void setTitles(std::vector<std::string> titles);
    std::string titleForSegment(int index) const;
    int selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(int index);
    // Which segment lies under `p` (bounds coordinates), or kNoSegment.
    int segmentAt(Point p) const;

    // Raised with the index for each choice the user makes.
    base::Event<int> selectionChanged;

    Size intrinsicContentSize() const override;
    void touchesEnded(const std::vector<Touch*>& touches) override;
    bool keyDown(const KeyEvent& event) override;
    void drawRect(cairo_t* cr, Rect dirty) override;
    bool drawsContent() const override { return true; }

private:
    void userSelect(int index);
    std::vector<std::string> titles_;
    int selected_ = kNoSegment;
    Font font_ = Font::systemFont(13, FontWeight::Medium);
};

} // namespace tavlo::ui
