#pragma once

#include "app/channels/ViewModelAccess.h"
#include "platform/async/Task.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/WeakSubscription.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/SegmentedControl.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavlo::channels {

// The screen of a live section with two children, the channel list and the programme guide,
// between which a segmented control in the navigation bar switches. Each child is added with the
// segment kind its class declares (0 the list, 1 the guide) and, optionally, the start operation
// of its view model, which runs each time the child is shown. The view model offers
// `SectionTitle()`; when it declares `kChildrenChangedProperty`, a change of that property shows
// the selected child again. Main thread only.
template <typename TViewModel> class LiveChannelsParentViewController : public ui::ViewController {
public:
    static constexpr const char* kListTitleTextKey = "LiveListTitle";
    static constexpr const char* kGuideTitleTextKey = "GuideTitle";
    static constexpr int kListKind = 0;
    static constexpr int kGuideKind = 1;
    using StartOperation = std::function<async::Task<void>()>;
    // Runs after a child was shown (the list titles the navigation bar then).
    using ShownHandler = std::function<void()>;

    explicit LiveChannelsParentViewController(std::shared_ptr<TViewModel> viewModel)
        : viewModel_(std::move(viewModel))
    {}

    const std::shared_ptr<TViewModel>& ViewModel() const { return viewModel_; }

    // Adds a child screen for segment `kind`; its view fills this screen.
    void AddChildScreen(std::shared_ptr<ui::ViewController> child, std::optional<int> kind,
                        StartOperation start = {}, ShownHandler shown = {})
    {
        children_.push_back({child.get(), kind, std::move(start), std::move(shown)});
        addChildViewController(child);
        if (isViewLoaded())
            EmbedChildView(*child);
    }

    void loadView() override
    {
        ui::ViewController::loadView();
        if (auto title = SectionTitleOf(viewModel_))
            setTitle(*title);
        const auto& services = ChannelScreenServices::Current();
        segments_ = ui::SegmentedControl::create(
            {services.Text(kListTitleTextKey), services.Text(kGuideTitleTextKey)});
        segments_->setSelectedSegmentIndex(0);
        navigationItem().setTitleView(segments_);
        navigationItem().setLargeTitleDisplayMode(ui::LargeTitleDisplayMode::Never);
        for (const auto& child : children())
            EmbedChildView(*child);
    }

    void viewDidLoad() override
    {
        ui::ViewController::viewDidLoad();
        auto self =
            std::static_pointer_cast<LiveChannelsParentViewController>(this->shared_from_this());
        if constexpr (requires { TViewModel::kChildrenChangedProperty; }) {
            if (viewModel_)
                subscriptions_.push_back(mvvm::WeakSubscribeToProperty(
                    *viewModel_, TViewModel::kChildrenChangedProperty, self,
                    [](LiveChannelsParentViewController& screen) {
                        screen.ResendSegmentSelection();
                    }));
        }
        // The child shown at first gets its navigation set-up too; its view model starts
        // through its own lifecycle.
        for (const auto& child : children_)
            if (child.kind == segments_->selectedSegmentIndex() && child.shown)
                child.shown();
        std::weak_ptr<LiveChannelsParentViewController> weak = self;
        segmentAction_ = segments_->addAction(ui::ControlEvent::ValueChanged, [weak](ui::Control&) {
            if (auto screen = weak.lock())
                RunDetached(ShowSelectedChild(screen));
        });
    }

    // Sends the segment control's value-changed action again, so the selected child is shown
    // (and started) once more.
    void ResendSegmentSelection() { segments_->sendActions(ui::ControlEvent::ValueChanged); }

    // Shows the child of the selected segment, hides the others and runs the shown child's
    // start operation. Children are handled one after the other; a hidden child's view model is
    // not called.
    static async::Task<void>
    ShowSelectedChild(std::shared_ptr<LiveChannelsParentViewController> self)
    {
        const int selected = self->segments_->selectedSegmentIndex();
        if (selected != kListKind && selected != kGuideKind)
            co_return;
        // A copy: a start operation may add or remove children.
        const auto children = self->children_;
        for (const auto& child : children) {
            const bool visible = child.kind && *child.kind == selected;
            child.controller->view().setHidden(!visible);
            if (!visible)
                continue;
            if (child.shown)
                child.shown();
            if (child.start) {
                auto start = child.start;
                co_await start();
            }
        }
    }

    ui::SegmentedControl& SegmentControl() const { return *segments_; }

private:
    struct Child {
        ui::ViewController* controller;
        std::optional<int> kind;
        StartOperation start;
        ShownHandler shown;
    };

    void EmbedChildView(ui::ViewController& child)
    {
        auto& childView = child.view();
        childView.setTranslatesAutoresizingMaskIntoConstraints(false);
        const auto it = std::find_if(children_.begin(), children_.end(),
                                     [&](const Child& c) { return c.controller == &child; });
        childView.setHidden(it == children_.end() || !it->kind ||
                            *it->kind != segments_->selectedSegmentIndex());
        auto& root = view();
        root.addSubview(child.viewPtr());
        ui::LayoutConstraint::activate({
            childView.topAnchor().constraintEqualTo(root.topAnchor()),
            childView.bottomAnchor().constraintEqualTo(root.bottomAnchor()),
            childView.leadingAnchor().constraintEqualTo(root.leadingAnchor()),
            childView.trailingAnchor().constraintEqualTo(root.trailingAnchor()),
        });
        child.didMoveToParentViewController(this);
    }

    std::shared_ptr<TViewModel> viewModel_;
    std::shared_ptr<ui::SegmentedControl> segments_;
    std::vector<Child> children_;
    std::vector<base::Subscription> subscriptions_;
    int segmentAction_ = 0;
};

} // namespace tavlo::channels
