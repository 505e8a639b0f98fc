#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace tavlo::ui {

class Label;
class Timer;

enum class NoticeStyle { Info = 0, Success = 1, Warning = 2, Error = 3 };

// A short message in a rounded box near the bottom of the window that fades out by itself.
class NoticeView : public View {
public:
    NoticeView(std::string message, NoticeStyle style);
    ~NoticeView() override;
    const std::string& message() const;
    NoticeStyle style() const { return style_; }
    // Shows it in `parent` and fades it out after `seconds`, then removes it.
    void show(View& parent, double seconds);
    void dismiss();
    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;

private:
    NoticeStyle style_;
    std::shared_ptr<Label> label_;
    std::shared_ptr<Timer> timer_;
};

} // namespace tavlo::ui
