/*
 * Ties one root view controller to a window. A private view pinned to the window's edges reports
 * each layout pass back to the host, which recomputes the traits and passes size and traits to the
 * root, then lets each presented controller place itself. Keys arrive through the window's key
 * callback and go to the focused handler first, then to the topmost controller. The window is held
 * by reference and must outlive the host, since the destructor still uses it.
 */
#include "platform/ui/controllers/WindowRootHost.h"

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/controllers/PresentationController.h"

namespace tavlo::ui {

namespace {
// Fills the window by constraints and reports each layout pass to the host.
class RootHostView : public View {
public:
    explicit RootHostView(WindowRootHost* host) : host_(host) {}
    // Called from the host's destructor; a layout pass that reaches this view afterwards finds
    // null and stops there.
    void detach() { host_ = nullptr; }
    void layoutSubviews() override
    {
        View::layoutSubviews();
        if (host_)
            host_->windowDidLayout();
    }

private:
    WindowRootHost* host_;
};
} // namespace

WindowRootHost::WindowRootHost(Window& window, UserInterfaceIdiom idiom)
    : window_(window), idiom_(idiom)
{
    auto host = std::make_shared<RootHostView>(this);
    host->setTranslatesAutoresizingMaskIntoConstraints(false);
    hostView_ = host;
    window_.addSubview(hostView_);
    LayoutConstraint::activate({
        hostView_->leadingAnchor().constraintEqualTo(window_.leadingAnchor()),
        hostView_->trailingAnchor().constraintEqualTo(window_.trailingAnchor()),
        hostView_->topAnchor().constraintEqualTo(window_.topAnchor()),
        hostView_->bottomAnchor().constraintEqualTo(window_.bottomAnchor()),
    });
    // The callback captures the raw host pointer, so the destructor has to clear it.
    window_.onKey = [this](const KeyEvent& event) { return handleKey(event); };
}

WindowRootHost::~WindowRootHost()
{
    static_cast<RootHostView*>(hostView_.get())->detach();
    window_.onKey = nullptr;
    hostView_->removeFromSuperview();
}

void WindowRootHost::setRootViewController(std::shared_ptr<ViewController> controller)
{
    if (controller == root_)
        return;
    // The local copy keeps the old controller alive until its disappearance calls have run, while
    // root_ already names the new one.
    auto old = root_;
    root_ = std::move(controller);
    if (old) {
        old->beginAppearanceTransition(false, false);
        old->view().removeFromSuperview();
        old->endAppearanceTransition();
    }
    if (!root_)
        return;
    traits_ = TraitCollection::forWindowSize(window_.bounds().size, idiom_);
    // Traits go in before the appearance begins, so they are already set when the controller's
    // view is about to show.
    root_->setTraitCollection(traits_);
    root_->beginAppearanceTransition(true, false);
    // Before the first layout pass the constraints have not sized the host view, so its zero size
    // falls back to the window's bounds.
    root_->view().setFrame(hostView_->bounds().size == Size{} ? window_.bounds()
                                                              : hostView_->bounds());
    hostView_->addSubview(root_->viewPtr());
    root_->transitionToSize(window_.bounds().size);
    root_->endAppearanceTransition();
    hostView_->setNeedsLayout();
}

ViewController* WindowRootHost::topViewController() const
{
    ViewController* top = root_.get();
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

void WindowRootHost::setUserInterfaceIdiom(UserInterfaceIdiom idiom)
{
    // The stored traits keep the old idiom until the requested layout pass recomputes them.
    idiom_ = idiom;
    hostView_->setNeedsLayout();
}

void WindowRootHost::windowDidLayout()
{
    if (!root_)
        return;
    const Size size = hostView_->bounds().size;
    const auto traits = TraitCollection::forWindowSize(size, idiom_);
    traits_ = traits;
    root_->view().setFrame({{0, 0}, size});
    root_->setTraitCollection(traits);
    root_->transitionToSize(size);
    // Walks outward from the root, so a presentation is placed after the one beneath it.
    for (auto* c = root_->presentedViewController(); c; c = c->presentedViewController())
        c->presentationController().containerViewDidLayout();
}

bool WindowRootHost::handleKey(const KeyEvent& event)
{
    if (focusedKeyHandler && focusedKeyHandler(event))
        return true;
    auto* top = topViewController();
    if (!top)
        return false;
    if (top->handleKey(event))
        return true;
    // Only a key press counts, not the release, and the root is excluded because nothing presents
    // it.
    if (event.pressed && event.key == "Escape" && top != root_.get())
        return top->presentationController().dismissByUser();
    return false;
}

} // namespace tavlo::ui
