/*
 * Puts the empty-list message into a list's background view and manages the loading panel of a
 * screen. No state is kept here: whether a message or a panel is showing is read back from the
 * views themselves, from the background view or from the panel's tag. Each call can therefore
 * stand alone, and hiding something that is not there does nothing.
 */
#include "ui/kit/lists/ListStateHelpers.h"

#include "platform/mvvm/TextProvider.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/controllers/ViewController.h"
#include "ui/kit/lists/LoadingView.h"
#include "ui/kit/views/KitStyle.h"

namespace tavlo::kit {

// A null provider and a provider without the key both end at the fallback, so the label gets a
// text either way.
std::string ListStateHelpers::EmptyListText(const mvvm::TextProvider* texts)
{
    if (texts) {
        if (auto text = texts->TryGetText(std::nullopt, std::nullopt, kEmptyListTextKey))
            return *text;
    }
    return kEmptyListFallbackText;
}

void ListStateHelpers::ShowEmptyState(ui::ListScrollView& list, const mvvm::TextProvider* texts)
{
    // A new label every time: the previous one is simply replaced.
    auto label = std::make_shared<ui::Label>();
    label->setTextColor(KitStyle::SecondaryColor());
    label->setFont(KitStyle::EmptyStateFont());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setNumberOfLines(3);
    label->setText(EmptyListText(texts));
    list.setBackgroundView(std::move(label));
}

void ListStateHelpers::HideEmptyState(ui::ListScrollView& list)
{
    // Any background view counts as the empty state, here and in IsShowingEmptyState, so a list
    // using these helpers has to leave that slot to them.
    if (list.backgroundView())
        list.setBackgroundView(nullptr);
}

bool ListStateHelpers::IsShowingEmptyState(const ui::ListScrollView& list)
{
    return list.backgroundView() != nullptr;
}

std::shared_ptr<LoadingView> ListStateHelpers::ShowLoading(ui::ViewController* controller,
                                                           bool blockInteraction)
{
    if (!controller)
        return nullptr;
    auto& root = controller->view();
    // A view of another class that happens to carry the tag is not ours to reuse.
    if (auto* tagged = root.viewWithTag(LoadingView::kTag)) {
        // The cast tells a real panel from another view with the same tag. Returning the existing
        // panel keeps repeated calls from stacking panels.
        if (auto* existing = dynamic_cast<LoadingView*>(tagged))
            return std::static_pointer_cast<LoadingView>(existing->shared_from_this());
    }
    auto panel = std::make_shared<LoadingView>();
    panel->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Added before the constraints are activated, because they tie the panel to the root's anchors
    // and both must be in one view tree.
    root.addSubview(panel);
    // Only the width has a constant; the height follows it, giving a 150 by 150 square that stays
    // centred when the root changes size.
    ui::LayoutConstraint::activate({
        panel->widthAnchor().constraintEqualToConstant(kLoadingPanelSide),
        panel->heightAnchor().constraintEqualTo(panel->widthAnchor()),
        panel->centerXAnchor().constraintEqualTo(root.centerXAnchor()),
        panel->centerYAnchor().constraintEqualTo(root.centerYAnchor()),
    });
    if (blockInteraction)
        BlockInteraction(*controller);
    return panel;
}

void ListStateHelpers::HideLoading(ui::ViewController* controller, bool unblockInteraction)
{
    if (!controller)
        return;
    if (auto* tagged = controller->view().viewWithTag(LoadingView::kTag))
        tagged->removeFromSuperview();
    // Runs even when no panel was found, so a screen blocked by a direct BlockInteraction call can
    // be released here too.
    if (unblockInteraction)
        UnblockInteraction(*controller);
}

void ListStateHelpers::BlockInteraction(ui::ViewController& controller)
{
    controller.view().setUserInteractionEnabled(false);
    // The back button belongs to the navigation item, not to the controller's view, so disabling
    // the view alone would leave it usable.
    controller.navigationItem().setHidesBackButton(true);
}

void ListStateHelpers::UnblockInteraction(ui::ViewController& controller)
{
    // Sets fixed values and counts nothing: one call undoes any number of BlockInteraction calls.
    controller.view().setUserInteractionEnabled(true);
    controller.navigationItem().setHidesBackButton(false);
}

std::shared_ptr<ui::View> ListStateHelpers::AddFillOverlay(ui::View& view, ui::Color color)
{
    auto overlay = std::make_shared<ui::View>();
    overlay->setFrame(view.bounds());
    overlay->setBackgroundColor(color);
    overlay->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Index 0 puts the overlay behind the subviews already there, so it colours the background
    // without covering them.
    view.insertSubview(overlay, 0);
    ui::LayoutConstraint::activate({
        overlay->topAnchor().constraintEqualTo(view.topAnchor()),
        overlay->bottomAnchor().constraintEqualTo(view.bottomAnchor()),
        overlay->leadingAnchor().constraintEqualTo(view.leadingAnchor()),
        overlay->trailingAnchor().constraintEqualTo(view.trailingAnchor()),
    });
    return overlay;
}

} // namespace tavlo::kit
