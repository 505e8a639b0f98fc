#pragma once

#include "platform/ui/AffineTransform.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutAnchor.h"
#include "platform/ui/LayoutItem.h"
#include "platform/ui/Touch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

typedef struct _cairo cairo_t;

namespace tavlo::ui {

class GestureRecognizer;
class LayoutGuide;

enum class LayoutAxis { Horizontal, Vertical };

namespace LayoutPriority {
constexpr float Required = 1000;
constexpr float DefaultHigh = 750;
constexpr float DragThatCanResizeScene = 510;
constexpr float DefaultLow = 250;
constexpr float FittingSizeLevel = 50;
} // namespace LayoutPriority

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Center,
    Top,
    Bottom,
    Left,
    Right
};

// What the renderer draws: the model values, or the in-flight values of running animations.
struct PresentationState {
    Rect frame;
    Point boundsOrigin;
    double alpha = 1;
    AffineTransform transform;
    std::optional<Color> backgroundColor;
};

// A rectangle on screen that draws itself and its subviews and receives touches. Views live on
// the main thread only. They are held by shared_ptr: a view owns its subviews, and a subview
// knows its superview by a plain pointer.
class View : public LayoutItem, public std::enable_shared_from_this<View> {
public:
    View();
    explicit View(Rect frame);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Geometry. The frame ignores the transform, which applies about the centre.
    Rect frame() const { return frame_; }
    void setFrame(Rect frame);
    Rect bounds() const { return {boundsOrigin_, frame_.size}; }
    void setBounds(Rect bounds);
    Point center() const { return {frame_.midX(), frame_.midY()}; }
    void setCenter(Point center);
    const AffineTransform& transform() const { return transform_; }
    void setTransform(const AffineTransform& t);
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> color);
    // Inherited from the superview unless set; system blue at the root.
    Color tintColor() const;
    void setTintColor(std::optional<Color> color);
    virtual void tintColorDidChange() {}
    bool clipsToBounds() const { return layer_->masksToBounds(); }
    void setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // This view or the first descendant (depth first) with the tag.
    View* viewWithTag(int tag);
    Layer& layer() { return *layer_; }
    const Layer& layer() const { return *layer_; }
    const PresentationState& presentation() const { return presentation_; }

    // Hierarchy.
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    void addSubview(std::shared_ptr<View> view);
    void insertSubview(std::shared_ptr<View> view, std::size_t index);
    void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
    void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    bool isDescendantOf(const View* view) const;
    View* root();
    virtual void didAddSubview(View*) {}
    virtual void willRemoveSubview(View*) {}
    virtual void didMoveToSuperview() {}

    // Layout.
    virtual void layoutSubviews();
    void setNeedsLayout();
    void layoutIfNeeded();
    bool needsLayout() const { return needsLayout_; }
    bool needsLayoutInSubtree() const;
    virtual void updateConstraints();
    void setNeedsUpdateConstraints();
    void updateConstraintsIfNeeded();
    virtual Size intrinsicContentSize() const { return {kNoIntrinsicMetric, kNoIntrinsicMetric}; }
    void invalidateIntrinsicContentSize();
    float contentHuggingPriority(LayoutAxis axis) const;
    void setContentHuggingPriority(float priority, LayoutAxis axis);
    float contentCompressionResistancePriority(LayoutAxis axis) const;
    void setContentCompressionResistancePriority(float priority, LayoutAxis axis);
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();
    // The smallest size that satisfies the constraints of this view's subtree, towards `target`
    // (zero for the most compressed, a large size for the most expanded).
    Size systemLayoutSizeFitting(Size target);
    Size systemLayoutSizeFitting(Size target, float horizontalPriority, float verticalPriority);
    bool translatesAutoresizingMaskIntoConstraints() const { return translatesMask_; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool translates);
    // Set by containers that place this view themselves (stack views): constraints see the
    // frame the container gave, yet its size pins give way while the container measures it.
    bool isLaidOutBySuperview() const { return laidOutBySuperview_; }
    void setLaidOutBySuperview(bool laidOut);
    const EdgeInsets& layoutMargins() const { return layoutMargins_; }
    void setLayoutMargins(EdgeInsets margins);
    virtual void layoutMarginsDidChange() {}
    EdgeInsets safeAreaInsets() const;
    // The window (root) learns its insets from the host; other views derive theirs.
    void setSafeAreaInsetsForRoot(EdgeInsets insets);
    virtual void safeAreaInsetsDidChange() {}
    LayoutGuide& layoutMarginsGuide();
    LayoutGuide& safeAreaLayoutGuide();
    const std::vector<std::shared_ptr<LayoutGuide>>& layoutGuides() const { return guides_; }
    void addLayoutGuide(std::shared_ptr<LayoutGuide> guide);

    // Anchors.
    LayoutXAxisAnchor leadingAnchor() { return {this, LayoutAttribute::Leading}; }
    LayoutXAxisAnchor trailingAnchor() { return {this, LayoutAttribute::Trailing}; }
    LayoutXAxisAnchor leftAnchor() { return {this, LayoutAttribute::Left}; }
    LayoutXAxisAnchor rightAnchor() { return {this, LayoutAttribute::Right}; }
    LayoutXAxisAnchor centerXAnchor() { return {this, LayoutAttribute::CenterX}; }
    LayoutYAxisAnchor topAnchor() { return {this, LayoutAttribute::Top}; }
    LayoutYAxisAnchor bottomAnchor() { return {this, LayoutAttribute::Bottom}; }
    LayoutYAxisAnchor centerYAnchor() { return {this, LayoutAttribute::CenterY}; }
    LayoutDimension widthAnchor() { return {this, LayoutAttribute::Width}; }
    LayoutDimension heightAnchor() { return {this, LayoutAttribute::Height}; }

    // Drawing. drawRect draws the content in bounds coordinates; the background, border and
    // shadow are drawn by the renderer from the layer.
    virtual void drawRect(cairo_t* cr, Rect dirty);
    void setNeedsDisplay();
    void setNeedsDisplayInRect(Rect rect);
    // Drawn above the subviews, in bounds coordinates (scroll indicators).
    virtual void drawOverSubviews(cairo_t*) {}
    // True when drawRect is overridden; plain containers skip the call.
    virtual bool drawsContent() const { return false; }
    // Grows whenever what this view draws of itself or its subviews may have changed. Moving
    // the view, or changing its alpha or transform, leaves it as it is: a kept drawing of the
    // view (a rasterized layer) stays good while it is the same.
    std::uint64_t contentVersion() const { return contentVersion_; }

    // Coordinates.
    Point convertPointTo(Point p, const View* to) const;
    Point convertPointFrom(Point p, const View* from) const;
    Rect convertRectTo(Rect r, const View* to) const;
    // Where this view's bounds lie in root coordinates (bounding box under transforms).
    Rect frameInRoot() const;

    // Touches. hitTest answers the deepest visible, interactive view containing `p` (in this
    // view's bounds coordinates).
    virtual View* hitTest(Point p);
    virtual bool pointInside(Point p) const;
    virtual void touchesBegan(const std::vector<Touch*>& touches);
    virtual void touchesMoved(const std::vector<Touch*>& touches);
    virtual void touchesEnded(const std::vector<Touch*>& touches);
    virtual void touchesCancelled(const std::vector<Touch*>& touches);
    // A wheel or trackpad step; answers whether this view scrolled (scroll views do).
    virtual bool scrollWheel(double, double) { return false; }
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const
    {
        return recognizers_;
    }

    // Damage in root coordinates, collected at the root for the renderer.
    std::vector<Rect> takeDamage();
    bool hasDamage() const { return !damage_.empty(); }

    // Animation: property changes made inside `animations` move from their on-screen values
    // to the new ones on the run loop's clock; completion runs with false when interrupted.
    using Animations = std::function<void()>;
    using Completion = std::function<void(bool finished)>;
    static void animate(double duration, const Animations& animations, Completion completion = {});
    static void animate(double duration, double delay, AnimationOptions options,
                        const Animations& animations, Completion completion = {});
    static void animateWithSpring(double duration, double delay, double dampingRatio,
                                  double initialVelocity, AnimationOptions options,
                                  const Animations& animations, Completion completion = {});
    static void performWithoutAnimation(const Animations& actions);

    // LayoutItem
    View* owningView() override { return this; }

    // For the animator: writes an in-flight value.
    PresentationState& presentationForAnimation() { return presentation_; }
    void presentationChanged(const Rect& before);
    void addDamageInRoot(Rect rect);

    // Layout pass from this view down (the root calls it from layoutIfNeeded).
    void layoutSubtree();
    Point pointToRoot(Point p) const;
    Point pointFromRoot(Point p) const;
    // `r` in this view's bounds to root coordinates (bounding box), model or on-screen values.
    Rect rectToRoot(Rect r, bool presentation) const;
    Point toSuperview(Point p, bool presentation) const;
    Point fromSuperview(Point p, bool presentation) const;

protected:
    // Stack views collapse hidden arranged views.
    virtual void hiddenSubviewChanged(View* subview);
    // A subview's intrinsic size changed; containers that measure it re-measure.
    virtual void subviewIntrinsicSizeChanged(View*) {}

private:
    friend class LayoutEngine;
    void setFrameFromEngine(Rect frame);
    void applySolvedFrames();
    void moveToSuperview(View* superview);
    void damageSelf();
    // This view's drawing changed: its own content version and its ancestors' grow.
    void contentChanged();
    // Only where this view lies changed: the ancestors' content versions grow.
    void placementChanged();
    double damageMargin() const;
    void notifyTintChanged();
    void safeAreaChangedInSubtree();

    Rect frame_;
    Point boundsOrigin_;
    AffineTransform transform_;
    double alpha_ = 1;
    bool hidden_ = false;
    std::optional<Color> backgroundColor_;
    std::optional<Color> tintColor_;
    bool userInteractionEnabled_ = true;
    bool opaque_ = false;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    int tag_ = 0;
    std::shared_ptr<Layer> layer_;
    PresentationState presentation_;

    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;

    bool needsLayout_ = true;
    bool needsUpdateConstraints_ = true;
    bool translatesMask_ = true;
    bool laidOutBySuperview_ = false;
    float hugging_[2] = {LayoutPriority::DefaultLow, LayoutPriority::DefaultLow};
    float compression_[2] = {LayoutPriority::DefaultHigh, LayoutPriority::DefaultHigh};
    EdgeInsets layoutMargins_{8, 8, 8, 8};
    EdgeInsets rootSafeArea_;
    std::vector<std::shared_ptr<LayoutGuide>> guides_;
    LayoutGuide* marginsGuide_ = nullptr;
    LayoutGuide* safeAreaGuide_ = nullptr;
    std::vector<Rect> damage_;
    std::uint64_t contentVersion_ = 0;
};

} // namespace tavlo::ui
