#pragma once

#include "platform/ui/LayoutGuide.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/View.h"

namespace tavlo::ui {

class ScrollView;

// Callbacks about scrolling and zooming; every one is optional.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    // May change where the scroll comes to rest.
    virtual void scrollViewWillEndDragging(ScrollView&, Point /*velocity*/, Point* /*target*/) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    virtual View* viewForZooming(ScrollView&) { return nullptr; }
    virtual void scrollViewWillBeginZooming(ScrollView&, View*) {}
    virtual void scrollViewDidZoom(ScrollView&) {}
    virtual void scrollViewDidEndZooming(ScrollView&, View*, double /*scale*/) {}
};

enum class ContentInsetAdjustmentBehavior { Automatic, ScrollableAxes, Never, Always };

// A view whose bounds origin (the content offset) moves over larger content: by dragging, by
// the wheel or in code, with bouncing at the edges and pinch zooming of one content view.
class ScrollView : public View {
public:
    ScrollView();
    explicit ScrollView(Rect frame);
    ~ScrollView() override;

    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset);
    // Animated moves report didScroll on every frame and end with didEndScrollingAnimation.
    void setContentOffset(Point offset, bool animated);
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(EdgeInsets inset);
    ContentInsetAdjustmentBehavior contentInsetAdjustmentBehavior() const { return adjustment_; }
    void setContentInsetAdjustmentBehavior(ContentInsetAdjustmentBehavior behavior);
    // contentInset plus the safe area, as the adjustment behaviour says.
    EdgeInsets adjustedContentInset() const;
    // The offsets the content may rest at.
    // The room the window's floating views (Window::floatingViews) take at this view's top and
    // bottom; the content may scroll that much further.
    EdgeInsets floatingCover() const;
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    void scrollRectToVisible(Rect rect, bool animated);

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical = false;
    bool alwaysBounceHorizontal = false;
    bool showsVerticalScrollIndicator = true;
    bool showsHorizontalScrollIndicator = true;
    bool isPagingEnabled = false;
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    bool isTracking() const { return dragging_; }

    double zoomScale() const { return zoomScale_; }
    void setZoomScale(double scale, bool animated = false);
    double minimumZoomScale() const { return minZoom_; }
    void setMinimumZoomScale(double scale);
    double maximumZoomScale() const { return maxZoom_; }
    void setMaximumZoomScale(double scale);
    bool isZooming() const { return zooming_; }

    std::weak_ptr<ScrollViewDelegate> delegate;

    LayoutGuide& contentLayoutGuide() { return *contentGuide_; }
    LayoutGuide& frameLayoutGuide() { return *frameGuide_; }
    PanGestureRecognizer& panGestureRecognizer() { return *pan_; }
    PinchGestureRecognizer& pinchGestureRecognizer() { return *pinch_; }
    // Indicator rects in bounds coordinates; empty when hidden.
    Rect verticalIndicatorFrame() const;
    Rect horizontalIndicatorFrame() const;

    void layoutSubviews() override;
    bool scrollWheel(double dx, double dy) override;
    void drawOverSubviews(cairo_t* cr) override;
    void safeAreaInsetsDidChange() override;

protected:
    // Every change of the offset, before the delegate hears of it: lists that create their
    // rows for what shows lay themselves out again here.
    virtual void contentOffsetDidChange() {}

private:
    void handlePan();
    void handlePinch();
    Point clamp(Point offset) const;
    Point rubberBand(Point offset) const;
    void startScrollAnimation(Point to, double duration, bool deceleration);
    void stopScrollAnimation();
    void applyZoom(double scale);
    void notify(void (ScrollViewDelegate::*method)(ScrollView&));
    void setOffsetAndNotify(Point offset);
    void showIndicators();

    Size contentSize_;
    EdgeInsets contentInset_;
    ContentInsetAdjustmentBehavior adjustment_ = ContentInsetAdjustmentBehavior::Automatic;
    bool scrollEnabled_ = true;
    bool bounces_ = true;
    bool dragging_ = false;
    bool decelerating_ = false;
    bool zooming_ = false;
    double zoomScale_ = 1;
    double minZoom_ = 1;
    double maxZoom_ = 1;
    double pinchStartScale_ = 1;
    Point dragStart_;
    std::shared_ptr<LayoutGuide> contentGuide_;
    std::shared_ptr<LayoutGuide> frameGuide_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    std::shared_ptr<PinchGestureRecognizer> pinch_;
    struct Animation {
        Point from, to;
        double start, duration;
        bool deceleration;
    };
    std::optional<Animation> animation_;
    int frameCallback_ = 0;
    double indicatorsUntil_ = -1;
};

} // namespace tavlo::ui
