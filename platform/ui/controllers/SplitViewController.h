#pragma once

#include "platform/ui/controllers/ViewController.h"

namespace tavlo::ui {

class SplitViewController;

enum class SplitDisplayMode { Automatic, SecondaryOnly, OneBesideSecondary, OneOverSecondary };

class SplitViewControllerDelegate {
public:
    virtual ~SplitViewControllerDelegate() = default;
    // True when the delegate showed the screen itself.
    virtual bool showDetailViewController(SplitViewController&,
                                          const std::shared_ptr<ViewController>&)
    {
        return false;
    }
    // True when the delegate dealt with the secondary screen on collapsing (it is dropped).
    virtual bool collapseSecondaryOntoPrimary(SplitViewController&, ViewController& /*secondary*/,
                                              ViewController& /*primary*/)
    {
        return false;
    }
    // The secondary screen to use on expanding; null takes the default.
    virtual std::shared_ptr<ViewController>
    separateSecondaryFromPrimary(SplitViewController&, ViewController& /*primary*/)
    {
        return nullptr;
    }
    virtual void willChangeToDisplayMode(SplitViewController&, SplitDisplayMode) {}
};

// A primary column beside a secondary one. At compact width it collapses into one stack: the
// secondary's screens are pushed onto the primary navigation controller, and they move back
// when the width grows again.
class SplitViewController : public ViewController {
public:
    static constexpr double kDefaultPrimaryColumnWidth = 320;

    SplitViewController();

    // The primary and, when there is one, the secondary controller.
    std::vector<std::shared_ptr<ViewController>> viewControllers() const;
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);
    ViewController* primaryViewController() const { return primary_.get(); }
    ViewController* secondaryViewController() const { return secondary_.get(); }

    SplitDisplayMode preferredDisplayMode() const { return preferredMode_; }
    void setPreferredDisplayMode(SplitDisplayMode mode);
    SplitDisplayMode displayMode() const;
    double preferredPrimaryColumnWidth() const { return preferredWidth_; }
    void setPreferredPrimaryColumnWidth(double width);
    double primaryColumnWidth() const;
    bool isCollapsed() const { return collapsed_; }
    std::weak_ptr<SplitViewControllerDelegate> delegate;

    // Shows `controller` as the secondary screen, or pushes it onto the primary stack while
    // collapsed.
    void showDetailViewController(std::shared_ptr<ViewController> controller);

    void viewDidLoad() override;
    void traitCollectionDidChange(const TraitCollection& previous) override;
    std::vector<ViewController*> childrenForAppearance() const override;
    ViewController* visibleChildForKeys() const override;

protected:
    void layoutChildViews() override;

private:
    void collapse();
    void expand();
    void setSecondary(std::shared_ptr<ViewController> controller);
    void attach(const std::shared_ptr<ViewController>& controller);
    void detach(const std::shared_ptr<ViewController>& controller);

    std::shared_ptr<ViewController> primary_;
    std::shared_ptr<ViewController> secondary_;
    std::shared_ptr<View> separator_;
    SplitDisplayMode preferredMode_ = SplitDisplayMode::Automatic;
    double preferredWidth_ = kDefaultPrimaryColumnWidth;
    bool collapsed_ = false;
    // How deep the primary stack was before the secondary's screens were pushed onto it.
    std::size_t primaryDepth_ = 0;
};

} // namespace tavlo::ui
