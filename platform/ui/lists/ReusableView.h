#pragma once

#include "platform/ui/View.h"

#include <string>

namespace tavlo::ui {

// A view that lists recycle: cells, headers and footers. The list takes it back when it
// scrolls out and hands it out again for another row after prepareForReuse.
class ReusableView : public View {
public:
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
    virtual void prepareForReuse() {}

private:
    std::string reuseIdentifier_;
};

} // namespace tavlo::ui
