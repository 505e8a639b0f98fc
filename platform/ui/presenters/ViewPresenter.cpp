/*
 * Looks up the screen registered for a view model, builds it, binds the lifecycle and runs the
 * show step for its presentation kind; closing finds the record made then and removes the screen
 * by that same kind. The records in placed_ hold weak pointers, so they keep neither screen nor
 * view model alive, and those whose screen has gone are dropped before a show or close uses the
 * list. Where a screen lands depends on what is visible at that moment, found by walking down from
 * the host's top controller.
 */
#include "platform/ui/presenters/ViewPresenter.h"

#include "platform/ui/presenters/ViewModelLifecycleBinding.h"

#include <algorithm>

namespace tavlo::ui {

namespace {
// ShowAsync and CloseAsync are plain functions, not coroutines: they do their work before
// returning and use this to wrap the finished result in a task.
async::Task<bool> Answer(bool answer)
{
    co_return answer;
}

// The controller a container shows now, one level down.
ViewController* VisibleChild(ViewController* c)
{
    if (auto* tabs = dynamic_cast<TabBarController*>(c))
        return tabs->selectedViewController();
    // A collapsed split view, or one without a secondary controller, leads to its primary;
    // otherwise the walk follows the secondary.
    if (auto* split = dynamic_cast<SplitViewController*>(c))
        return split->isCollapsed() || !split->secondaryViewController()
                   ? split->primaryViewController()
                   : split->secondaryViewController();
    // Navigation controllers end the walk as well, so a tab bar or split view pushed on a stack is
    // not found through here.
    return nullptr;
}
} // namespace

// The host is held by reference, which cannot tell whether it still exists, so a weak handle to
// its lifetime is kept beside it for hostGone.
ViewPresenter::ViewPresenter(WindowRootHost& host, std::shared_ptr<ViewControllerRegistry> registry)
    : host_(host), hostLifetime_(host.lifetime()), registry_(std::move(registry))
{}

std::shared_ptr<ViewController>
ViewPresenter::createViewController(const mvvm::ViewModelRequest& request,
                                    const PresentationAttribute&)
{
    const auto* entry = registry_->find(request.ViewModelType);
    // An empty factory counts as no registration, because calling an empty std::function throws.
    if (!entry || !entry->factory)
        return nullptr;
    return entry->factory(request.Instance);
}

async::Task<bool> ViewPresenter::ShowAsync(mvvm::ViewModelRequest request)
{
    if (hostGone())
        return Answer(false);
    const auto* entry = registry_->find(request.ViewModelType);
    if (!entry)
        return Answer(false);
    // A copy, so that the placement stays the same even if the factory registers this type again
    // and overwrites the entry.
    const PresentationAttribute attribute = entry->attribute;
    auto controller = createViewController(request, attribute);
    if (!controller)
        return Answer(false);
    // Bound before the screen is placed, so the view model hears the lifecycle callbacks that
    // placing it can raise.
    if (request.Instance)
        ViewModelLifecycleBinding::bind(*controller, request.Instance);
    forgetGone();
    // Recorded before the show step, so code that runs during it can already find the screen
    // through controllerFor.
    placed_.push_back({request.Instance, controller, attribute.kind});
    bool shown = false;
    switch (attribute.kind) {
    case PresentationKind::Root:
        shown = showRoot(controller, attribute);
        break;
    case PresentationKind::Push:
        shown = showPush(controller, attribute);
        break;
    case PresentationKind::Modal:
        shown = showModal(controller, attribute);
        break;
    case PresentationKind::TabChild:
        shown = showTabChild(controller, attribute);
        break;
    case PresentationKind::SplitPrimary:
    case PresentationKind::SplitDetail:
        shown = showSplit(controller, attribute);
        break;
    }
    if (!shown)
        placed_.pop_back();
    return Answer(shown);
}

async::Task<bool> ViewPresenter::CloseAsync(std::shared_ptr<mvvm::ViewModel> viewModel)
{
    if (hostGone())
        return Answer(false);
    forgetGone();
    auto found = std::find_if(placed_.begin(), placed_.end(),
                              [&](const Placed& p) { return p.viewModel.lock() == viewModel; });
    if (found == placed_.end())
        return Answer(false);
    // This strong pointer holds the screen through close, when its container may let go of it; the
    // record's weak pointer must still resolve for the erase below.
    auto controller = found->controller.lock();
    const auto kind = found->kind;
    if (!controller)
        return Answer(false);
    const bool closed = close(*controller, kind);
    // Searched for again because a callback during close may have added a record and moved the
    // vector's elements. A refused close keeps its record.
    if (closed)
        placed_.erase(std::find_if(placed_.begin(), placed_.end(), [&](const Placed& p) {
            return p.controller.lock() == controller;
        }));
    return Answer(closed);
}

ViewController* ViewPresenter::controllerFor(const mvvm::ViewModel& viewModel) const
{
    // The raw pointer returned owns nothing and lasts as long as something else holds the screen.
    for (auto& p : placed_)
        if (p.viewModel.lock().get() == &viewModel)
            return p.controller.lock().get();
    return nullptr;
}

void ViewPresenter::forgetGone()
{
    std::erase_if(placed_, [](const Placed& p) { return p.controller.expired(); });
}

std::shared_ptr<ViewController> ViewPresenter::wrap(std::shared_ptr<ViewController> controller,
                                                    const PresentationAttribute& attribute) const
{
    // The result may be a new outer controller, so a caller that still needs the screen itself
    // keeps its own pointer to it.
    if (attribute.wrapping == NavigationWrapping::None ||
        dynamic_cast<NavigationController*>(controller.get()))
        return controller;
    return std::make_shared<NavigationController>(std::move(controller));
}

NavigationController* ViewPresenter::currentNavigationController() const
{
    ViewController* c = host_.topViewController();
    // Down through the containers to the stack that shows.
    for (int depth = 0; c && depth < 4; ++depth) {
        // The walk examines at most four controllers; with a tab bar holding a split view holding
        // a stack, the stack is found on the third.
        if (auto* navigation = dynamic_cast<NavigationController*>(c))
            return navigation;
        c = VisibleChild(c);
    }
    return nullptr;
}

TabBarController* ViewPresenter::currentTabBarController() const
{
    // The outermost tab bar on the visible path wins, and tabs that are not selected are not
    // searched.
    for (ViewController* c = host_.topViewController(); c; c = VisibleChild(c))
        if (auto* tabs = dynamic_cast<TabBarController*>(c))
            return tabs;
    return nullptr;
}

SplitViewController* ViewPresenter::currentSplitViewController() const
{
    // The walk passes through tab bars, so a split view in the selected tab is found as well.
    for (ViewController* c = host_.topViewController(); c; c = VisibleChild(c))
        if (auto* split = dynamic_cast<SplitViewController*>(c))
            return split;
    return nullptr;
}

// The old presentation is dismissed before the swap, because it is reached through the old root
// and the host gives out the new one afterwards.
bool ViewPresenter::showRoot(std::shared_ptr<ViewController> controller,
                             const PresentationAttribute& attribute)
{
    // A new root closes what was presented over the old one.
    if (auto* root = host_.rootViewController(); root && root->presentedViewController())
        root->dismissViewController(false);
    host_.setRootViewController(wrap(std::move(controller), attribute));
    return true;
}

bool ViewPresenter::showPush(std::shared_ptr<ViewController> controller,
                             const PresentationAttribute& attribute)
{
    auto* navigation = currentNavigationController();
    if (!navigation) {
        // Nothing to push on yet: the screen starts a stack as the root.
        PresentationAttribute asRoot = attribute;
        // Wrapping is forced whatever was registered, so the next push finds this stack. The
        // record still says Push, and close refuses the bottom of a stack, so this screen stays
        // until it is replaced.
        asRoot.wrapping = NavigationWrapping::InNavigationController;
        return showRoot(std::move(controller), asRoot);
    }
    navigation->pushViewController(std::move(controller), true);
    return true;
}

bool ViewPresenter::showModal(std::shared_ptr<ViewController> controller,
                              const PresentationAttribute& attribute)
{
    auto* top = host_.topViewController();
    if (!top)
        return false;
    // A width of zero or less means that no size was asked for and leaves the controller's own.
    if (attribute.preferredContentSize.width > 0)
        controller->setPreferredContentSize(attribute.preferredContentSize);
    auto presented = wrap(controller, attribute);
    // Style and size go on the outer controller, since that is the one presented. The size is read
    // back from the screen, so it has to be set there first.
    presented->setModalPresentationStyle(attribute.modalStyle);
    presented->setPreferredContentSize(controller->preferredContentSize());
    top->presentViewController(std::move(presented), true);
    return true;
}

bool ViewPresenter::showTabChild(std::shared_ptr<ViewController> controller,
                                 const PresentationAttribute& attribute)
{
    auto* tabs = currentTabBarController();
    if (!tabs)
        return false;
    auto child = wrap(controller, attribute);
    // The item belongs to the outer controller, the one the bar lists. The attribute's title wins,
    // then one the item already has, then the screen's own title.
    auto& item = child->tabBarItem();
    if (!attribute.tabTitle.empty())
        item.title = attribute.tabTitle;
    else if (item.title.empty())
        item.title = controller->title();
    if (attribute.tabImage)
        item.image = attribute.tabImage;
    auto list = tabs->viewControllers();
    list.push_back(std::move(child));
    // Read before the list is replaced and put back after, so adding a tab does not switch to it.
    // A negative index, with nothing selected, becomes 0.
    const int selected = std::max(0, tabs->selectedIndex());
    tabs->setViewControllers(std::move(list));
    tabs->setSelectedIndex(selected);
    return true;
}

bool ViewPresenter::showSplit(std::shared_ptr<ViewController> controller,
                              const PresentationAttribute& attribute)
{
    auto wrapped = wrap(std::move(controller), attribute);
    auto* split = currentSplitViewController();
    if (attribute.kind == PresentationKind::SplitDetail) {
        // A detail needs a split view that is already on the visible path; without one the show is
        // refused.
        if (!split)
            return false;
        split->showDetailViewController(std::move(wrapped));
        return true;
    }
    // A primary starts a new split view as the root, even when one is showing, and leaves the
    // secondary side unset until a detail arrives.
    auto created = std::make_shared<SplitViewController>();
    created->setViewControllers({std::move(wrapped)});
    host_.setRootViewController(created);
    return true;
}

bool ViewPresenter::close(ViewController& controller, PresentationKind kind)
{
    // The container the screen sits in, when the presenter wrapped it.
    ViewController* placed = &controller;
    // A screen at the bottom of its stack stands for the whole stack, unless it was pushed, so the
    // stack is what gets dismissed or taken out of the tabs.
    if (auto* navigation = controller.navigationController();
        navigation && kind != PresentationKind::Push &&
        navigation->viewControllers().front().get() == &controller)
        placed = navigation;
    // The parent test limits this to the outermost controller of a presentation; one inside
    // another container goes on to the cases below.
    if (placed->presentingViewController() && !placed->parentViewController()) {
        placed->dismissViewController(true);
        return true;
    }
    if (auto* navigation = controller.navigationController();
        navigation && kind == PresentationKind::Push) {
        auto stack = navigation->viewControllers();
        auto found = std::find_if(stack.begin(), stack.end(),
                                  [&](auto& c) { return c.get() == &controller; });
        // The bottom screen is not removed, which would leave the stack empty.
        if (found == stack.end() || found == stack.begin())
            return false;
        // The top screen pops with animation. One further down is cut from a copy of the list:
        // closing B in A, B, C sets A, C, and C stays in view.
        if (found + 1 == stack.end()) {
            navigation->popViewController(true);
        } else {
            stack.erase(found);
            navigation->setViewControllers(stack, false);
        }
        return true;
    }
    if (auto* tabs = placed->tabBarController()) {
        auto list = tabs->viewControllers();
        std::erase_if(list, [&](auto& c) { return c.get() == placed; });
        const int selected = tabs->selectedIndex();
        tabs->setViewControllers(std::move(list));
        // The index is capped to the shorter list: closing the last of three tabs while it is
        // selected gives min(2, 1) = 1, and closing the sole tab gives -1.
        tabs->setSelectedIndex(std::min(selected, int(tabs->viewControllers().size()) - 1));
        return true;
    }
    // The root and the split view's columns stay until something replaces them.
    return false;
}

} // namespace tavlo::ui
