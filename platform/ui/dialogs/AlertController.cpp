/*
 * Presents alerts and action sheets and delivers the user's answer to the chosen action. Actions
 * and text fields are collected first; loadView then builds a ContentView with one button per
 * action, matched by index. Buttons, keys and Return in a field all lead through chooseAction to
 * finish, which dismisses the controller and then runs the handler. A click beside a popover takes
 * its own path through Adaptation. Both paths share finishing_, so only one outcome gets through.
 */
#include "platform/ui/dialogs/AlertController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace tavlo::ui {

namespace {
constexpr double kAlertWidth = 270;
constexpr double kAlertButtonHeight = 44;
constexpr double kSheetRowHeight = 57;
constexpr double kSheetMaxWidth = 420;
// Used at the sides of a bottom sheet, as its least distance from the bottom edge, and as the gap
// above the cancel box.
constexpr double kSheetMargin = 8;
constexpr double kPopoverWidth = 300;
constexpr double kPadding = 16;
const Color kSeparator = Color::rgba8(60, 60, 67, 74);
const Color kHighlight = Color::rgba8(0, 0, 0, 14);
const Color kBoxColor = Color::rgba8(248, 248, 250);
} // namespace

// Chooses how the sheet shows: a popover when the window is wide enough, else a full-window
// presentation that places the list at the bottom itself.
class AlertController::Adaptation : public AdaptivePresentationControllerDelegate {
public:
    explicit Adaptation(AlertController& owner) : owner_(owner) {}
    ModalPresentationStyle adaptivePresentationStyle(PresentationController&,
                                                     const TraitCollection&) override
    {
        return ModalPresentationStyle::OverFullScreen;
    }
    void presentationControllerDidDismiss(PresentationController&) override
    {
        // A click beside the popover: the cancel action, as the user meant.
        if (auto* cancel = owner_.cancelAction(); cancel && !owner_.finishing_) {
            // Set before the handler runs, so a finish triggered from inside it does nothing.
            // After a normal choice the flag is already set and this branch is skipped.
            owner_.finishing_ = true;
            cancel->perform();
        }
    }

private:
    AlertController& owner_;
};

// Creates the labels and buttons once, then lets layoutSubviews arrange them anew for the current
// form: alert, popover or bottom sheet. buttons[i] must stay the button of actions_[i]; the
// display order is computed separately and never reorders either list.
class AlertController::ContentView : public View {
public:
    explicit ContentView(AlertController& owner) : owner_(owner)
    {
        // box holds the header and ordinary rows; cancelBox is the detached block below it, used
        // only by a bottom sheet.
        box = std::make_shared<View>();
        box->setBackgroundColor(kBoxColor);
        box->layer().setCornerRadius(14);
        box->setClipsToBounds(true);
        cancelBox = std::make_shared<View>();
        cancelBox->setBackgroundColor(Color::white());
        cancelBox->layer().setCornerRadius(14);
        cancelBox->setClipsToBounds(true);
        addSubview(box);
        addSubview(cancelBox);
        if (owner.title_) {
            title = std::make_shared<Label>(*owner.title_);
            title->setFont(owner.style_ == AlertControllerStyle::Alert
                               ? Font::systemFont(17, FontWeight::Semibold)
                               : Font::systemFont(13, FontWeight::Semibold));
            box->addSubview(title);
        }
        if (owner.message_) {
            message = std::make_shared<Label>(*owner.message_);
            message->setFont(Font::systemFont(13));
            box->addSubview(message);
        }
        for (auto* label : {title.get(), message.get()})
            if (label) {
                label->setNumberOfLines(0);
                label->setTextAlignment(TextAlignment::Center);
                label->setTextColor(owner.style_ == AlertControllerStyle::Alert
                                        ? Color::label()
                                        : Color::rgba8(138, 138, 142));
            }
        for (auto& field : owner.textFields_) {
            field->setBorderStyle(TextBorderStyle::RoundedRect);
            field->setFont(Font::systemFont(13));
            box->addSubview(field);
        }
        for (auto& action : owner.actions_) {
            auto button = Button::create();
            button->setTitle(action->title());
            // Decided once while building, so a preferred action set after the view has loaded
            // does not change the weight.
            const bool bold = action->style() == AlertActionStyle::Cancel ||
                              action.get() == owner.preferredAction();
            button->titleLabel().setFont(
                Font::systemFont(owner.style_ == AlertControllerStyle::Alert ? 17 : 20,
                                 bold ? FontWeight::Semibold : FontWeight::Regular));
            if (action->style() == AlertActionStyle::Destructive)
                button->setTitleColor(Color::systemRed());
            button->setEnabled(action->isEnabled());
            // The button's callback does not own the action; if the action is already gone, a tap
            // does nothing.
            std::weak_ptr<AlertAction> weak = action;
            button->addAction(ControlEvent::TouchUpInside, [this, weak](Control&) {
                if (auto a = weak.lock())
                    owner_.chooseAction(*a);
            });
            buttons.push_back(button);
        }
    }

    // Takes an index into actions_, not a display position. It is true only for a cancel action in
    // a bottom sheet; alerts and popovers keep all their rows in box.
    bool inCancelBox(std::size_t index) const
    {
        return owner_.style_ == AlertControllerStyle::ActionSheet && !owner_.isShownAsPopover() &&
               owner_.actions_[index]->style() == AlertActionStyle::Cancel;
    }

    // The actions in the order they are shown.
    std::vector<std::size_t> displayOrder() const
    {
        // Yields indexes into actions_. An alert with OK, Cancel gives 1, 0 and sits side by side;
        // one with Cancel, A, B gives 1, 2, 0 and is stacked. A popover leaves cancel out, so A,
        // Cancel gives just 0.
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < owner_.actions_.size(); ++i)
            if (owner_.actions_[i]->style() != AlertActionStyle::Cancel)
                order.push_back(i);
        for (std::size_t i = 0; i < owner_.actions_.size(); ++i)
            if (owner_.actions_[i]->style() == AlertActionStyle::Cancel) {
                // Two buttons side by side put cancel first, as the system does.
                if (sideBySide())
                    order.insert(order.begin(), i);
                else if (!(owner_.isShownAsPopover()))
                    order.push_back(i);
            }
        return order;
    }

    bool sideBySide() const
    {
        return owner_.style_ == AlertControllerStyle::Alert && owner_.actions_.size() == 2;
    }

    // Lays out title, message and fields from `top` inside `width`; answers the bottom.
    double layoutHeader(double width, double top)
    {
        // Sets frames and measures in one pass, so loadView can use it for the height too. In an
        // alert, a title 20 high goes at 20 and a message 16 high at 44; the bottom is 44 + 16 + 4
        // + 16 = 80. With no text and no fields, top comes back unchanged.
        const bool alert = owner_.style_ == AlertControllerStyle::Alert;
        double y = top;
        const bool hasText = title || message;
        if (hasText)
            y += alert ? 20 : 14;
        for (auto* label : {title.get(), message.get()})
            if (label) {
                // The large height leaves the text practically unlimited, so the width alone
                // determines how tall the label gets.
                const Size s = label->sizeThatFits({width - 2 * kPadding, 10000});
                label->setFrame({kPadding, y, width - 2 * kPadding, s.height});
                y += s.height + 4;
            }
        for (auto& field : owner_.textFields_) {
            y += 8;
            field->setFrame({kPadding, y, width - 2 * kPadding, 30});
            y += 30;
        }
        if (hasText || !owner_.textFields_.empty())
            y += alert ? 16 : 10;
        return y;
    }

    void addSeparator(View& parent, Rect frame)
    {
        auto line = std::make_shared<View>(frame);
        line->setBackgroundColor(kSeparator);
        // Keeps the line from taking touches meant for the button it borders.
        line->setUserInteractionEnabled(false);
        parent.addSubview(line);
        // Remembered so that the next layout pass can remove it.
        separators.push_back(line);
    }

    void layoutSubviews() override
    {
        // Layout can run many times, and separators are created afresh on each pass; without this
        // they would pile up.
        for (auto& line : separators)
            line->removeFromSuperview();
        separators.clear();
        const Rect b = bounds();
        const bool alert = owner_.style_ == AlertControllerStyle::Alert;
        const bool popover = owner_.isShownAsPopover();
        // A popover leaves the screen behind it as it is; the full-window forms dim it with 30%
        // black.
        setBackgroundColor(popover ? std::nullopt
                                   : std::optional<Color>(Color::black().withAlphaComponent(0.3)));
        // A bottom sheet in a 375-wide window is 375 - 16 = 359 wide; in a 1000-wide one it stops
        // at 420.
        const double width = alert     ? kAlertWidth
                             : popover ? b.width()
                                       : std::min(kSheetMaxWidth, b.width() - 2 * kSheetMargin);
        const double rowHeight = alert ? kAlertButtonHeight : kSheetRowHeight;
        double y = layoutHeader(width, 0);
        const auto order = displayOrder();
        std::vector<std::size_t> inBox, inCancel;
        for (std::size_t i : order)
            (inCancelBox(i) ? inCancel : inBox).push_back(i);
        // Buttons are detached first because a sheet may change form between passes, moving cancel
        // from one box to the other or out of view. Those not in the display order stay detached.
        for (auto& button : buttons)
            button->removeFromSuperview();
        if (sideBySide()) {
            addSeparator(*box, {0, y, width, 0.5});
            // Only alerts get here, so inBox holds both buttons, each 135 wide in the 270-wide
            // alert.
            for (std::size_t k = 0; k < inBox.size(); ++k) {
                auto& button = buttons[inBox[k]];
                box->addSubview(button);
                button->setFrame({width / 2 * double(k), y, width / 2, rowHeight});
            }
            addSeparator(*box, {width / 2, y, 0.5, rowHeight});
            y += rowHeight;
        } else {
            for (std::size_t k = 0; k < inBox.size(); ++k) {
                // Without a header the first row starts at 0 and needs no line above it.
                if (y > 0)
                    addSeparator(*box, {0, y, width, 0.5});
                auto& button = buttons[inBox[k]];
                box->addSubview(button);
                button->setFrame({0, y, width, rowHeight});
                y += rowHeight;
            }
        }
        const double boxHeight = y;
        cancelBox->setHidden(inCancel.empty());
        for (std::size_t k = 0; k < inCancel.size(); ++k) {
            auto& button = buttons[inCancel[k]];
            cancelBox->addSubview(button);
            button->setFrame({0, rowHeight * double(k), width, rowHeight});
        }
        const double cancelHeight = rowHeight * double(inCancel.size());
        if (alert) {
            box->setFrame({b.midX() - width / 2, b.midY() - boxHeight / 2, width, boxHeight});
        } else if (popover) {
            box->layer().setCornerRadius(0);
            // Stretches the box when the popover is taller than its list, so no uncovered strip
            // remains below.
            box->setFrame({0, 0, width, std::max(boxHeight, b.height())});
        } else {
            // The larger of margin and safe area is used, not their sum. In an 800-high window
            // without insets the bottom is 792, a single cancel row starts at 735 and the main box
            // ends at 727. Two rows without a header then put its top at 613.
            const double bottom = b.maxY() - std::max(kSheetMargin, safeAreaInsets().bottom);
            const double cancelTop = bottom - cancelHeight;
            cancelBox->setFrame({b.midX() - width / 2, cancelTop, width, cancelHeight});
            const double boxBottom = inCancel.empty() ? bottom : cancelTop - kSheetMargin;
            box->setFrame({b.midX() - width / 2, boxBottom - boxHeight, width, boxHeight});
        }
    }

    AlertController& owner_;
    std::shared_ptr<View> box, cancelBox;
    std::shared_ptr<Label> title, message;
    std::vector<std::shared_ptr<Button>> buttons;
    std::vector<std::shared_ptr<View>> separators;
};

AlertController::AlertController(std::optional<std::string> title,
                                 std::optional<std::string> message, AlertControllerStyle style)
    : title_(std::move(title)), message_(std::move(message)), style_(style)
{
    // Held by the controller and referring back to it, so the reference in Adaptation stays valid
    // for as long as this member keeps it.
    adaptation_ = std::make_shared<Adaptation>(*this);
    if (style == AlertControllerStyle::Alert) {
        setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    } else {
        setModalPresentationStyle(ModalPresentationStyle::Popover);
        presentationController().delegate = adaptation_;
    }
}

std::shared_ptr<AlertController> AlertController::create(std::optional<std::string> title,
                                                         std::optional<std::string> message,
                                                         AlertControllerStyle style)
{
    return std::make_shared<AlertController>(std::move(title), std::move(message), style);
}

AlertController::~AlertController() = default;

// Must be called before the view loads: buttons are created only when ContentView is built, and
// layout looks them up by the action's index.
void AlertController::addAction(std::shared_ptr<AlertAction> action)
{
    actions_.push_back(std::move(action));
}

// An explicit choice wins in either style. Otherwise an alert uses its first Default action and a
// sheet has none. The pointer returned does not own the action.
AlertAction* AlertController::preferredAction() const
{
    if (preferred_)
        return preferred_.get();
    if (style_ != AlertControllerStyle::Alert)
        return nullptr;
    // Return never chooses a destructive action unless it was made the preferred one.
    for (auto& action : actions_)
        if (action->style() == AlertActionStyle::Default)
            return action.get();
    return nullptr;
}

void AlertController::setPreferredAction(std::shared_ptr<AlertAction> action)
{
    preferred_ = std::move(action);
}

void AlertController::addTextField(std::function<void(TextField&)> configure)
{
    // configure runs before shouldReturn is assigned, so a handler it sets there is replaced. Its
    // border style and font are also overridden when ContentView is built.
    auto field = TextField::create();
    if (configure)
        configure(*field);
    // Return in a field chooses the preferred action instead of leaving the field.
    field->shouldReturn = [this](TextField&) {
        if (auto* action = preferredAction())
            chooseAction(*action);
        return false;
    };
    textFields_.push_back(std::move(field));
}

AlertAction* AlertController::cancelAction() const
{
    for (auto& action : actions_)
        if (action->style() == AlertActionStyle::Cancel)
            return action.get();
    return nullptr;
}

// Answers for the current presentation, so it is false until the sheet is presented and may change
// while it is up. Layout and display order ask again each time instead of storing the answer.
bool AlertController::isShownAsPopover() const
{
    if (style_ != AlertControllerStyle::ActionSheet)
        return false;
    auto& presentation = const_cast<AlertController*>(this)->presentationController();
    return presentation.isPresented() &&
           presentation.presentationStyle() == ModalPresentationStyle::Popover;
}

// Finds the action by address and uses its index in buttons. Null before the view has loaded or
// for an action that was not added.
Button* AlertController::buttonFor(const AlertAction& action) const
{
    if (!content_)
        return nullptr;
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i].get() == &action)
            return content_->buttons[i].get();
    return nullptr;
}

void AlertController::loadView()
{
    // Reads the title, message, fields and actions as they are now, so they must be complete by
    // this point.
    content_ = std::make_shared<ContentView>(*this);
    setView(content_);
    if (style_ == AlertControllerStyle::ActionSheet) {
        // A popover is as tall as its list, which has no cancel row there.
        content_->setFrame({0, 0, kPopoverWidth, 10000});
        content_->layoutIfNeeded();
        const bool hasCancel = cancelAction() != nullptr;
        // The header is measured at the popover's width because its text wraps to that width.
        // Three actions including a cancel, with no header, give 300 by 2 * 57 = 114.
        setPreferredContentSize(
            {kPopoverWidth, content_->layoutHeader(kPopoverWidth, 0) +
                                kSheetRowHeight * double(actions_.size() - (hasCancel ? 1 : 0))});
    }
}

void AlertController::viewWillTransitionToSize(Size)
{
    if (!content_)
        return;
    // A new size can alter the sheet's width and whether it shows as a popover, so the rows are
    // placed again at once.
    content_->setNeedsLayout();
    content_->layoutIfNeeded();
}

void AlertController::viewDidAppear(bool)
{
    // Keys belong to the alert now, not to a text field of the screen below.
    if (auto* window = dynamic_cast<Window*>(view().root());
        window && window->firstResponder() && !window->firstResponder()->isDescendantOf(&view()))
        window->makeFirstResponder(nullptr);
    // With a field focused, Return goes through its shouldReturn to the preferred action, so no
    // button is highlighted here.
    if (!textFields_.empty()) {
        textFields_.front()->becomeFirstResponder();
        return;
    }
    if (auto* preferred = preferredAction())
        for (std::size_t i = 0; i < actions_.size(); ++i)
            if (actions_[i].get() == preferred)
                highlighted_ = int(i);
    refreshHighlight();
}

void AlertController::refreshHighlight()
{
    if (!content_)
        return;
    // highlighted_ is an index into actions_ and so into buttons. A negative value matches none
    // and clears every background.
    for (std::size_t i = 0; i < content_->buttons.size(); ++i)
        content_->buttons[i]->setBackgroundColor(
            int(i) == highlighted_ ? std::optional<Color>(kHighlight) : std::nullopt);
}

void AlertController::moveHighlight(int delta)
{
    if (!content_ || actions_.empty())
        return;
    // Moves follow the order on screen, not the order of adding. With a display order of 1, 2, 0,
    // going down from action 2 reaches action 0, and going down again wraps to action 1.
    const auto order = content_->displayOrder();
    // Happens in a popover whose only action is cancel, since that has no row.
    if (order.empty())
        return;
    // With nothing highlighted yet, the first press only places the highlight: on action 0 if it
    // is shown, else on the first row. The delta counts from the next press.
    auto it = std::find(order.begin(), order.end(), std::size_t(std::max(highlighted_, 0)));
    long at = it == order.end() ? 0 : long(it - order.begin());
    if (highlighted_ >= 0)
        at = (at + delta + long(order.size())) % long(order.size());
    highlighted_ = int(order[std::size_t(at)]);
    refreshHighlight();
}

// True means the key was consumed, which includes keys that change nothing.
bool AlertController::handleKey(const KeyEvent& event)
{
    if (!event.pressed)
        return false;
    if (event.key == "Escape") {
        if (auto* cancel = cancelAction())
            chooseAction(*cancel);
        else if (style_ == AlertControllerStyle::ActionSheet)
            finish(nullptr);
        // An alert without a cancel action waits for an answer.
        return true;
    }
    if (event.key == "Return" || event.key == "Keypad Enter") {
        // A highlight moved by the user takes precedence over the preferred action.
        AlertAction* action =
            highlighted_ >= 0 ? actions_[std::size_t(highlighted_)].get() : preferredAction();
        if (action)
            chooseAction(*action);
        return true;
    }
    // Arrows act only along the row's direction. Side by side, Left and Right move the highlight
    // while Up and Down are swallowed; stacked, it is the reverse. Tab moves in both layouts.
    const bool horizontal = content_ && content_->sideBySide();
    if (event.key == "Down" || event.key == "Right" || (event.key == "Tab" && !event.shift)) {
        if (event.key != (horizontal ? "Down" : "Right"))
            moveHighlight(1);
        return true;
    }
    if (event.key == "Up" || event.key == "Left" || (event.key == "Tab" && event.shift)) {
        if (event.key != (horizontal ? "Up" : "Left"))
            moveHighlight(-1);
        return true;
    }
    return false;
}

// A disabled action, or one not in the list, leaves the alert open. Escape with a disabled cancel
// action is therefore consumed without closing it.
void AlertController::chooseAction(const AlertAction& action)
{
    for (auto& a : actions_)
        if (a.get() == &action && a->isEnabled())
            return finish(a.get());
}

void AlertController::finish(AlertAction* action)
{
    if (finishing_)
        return;
    // Set before dismissal starts, so a second click or key cannot run another handler and the
    // popover's dismissal callback does not add the cancel action.
    finishing_ = true;
    for (auto& field : textFields_)
        field->resignFirstResponder();
    // The handler runs once the alert is gone, so it may present the next one.
    std::shared_ptr<AlertAction> keep;
    // Swaps the plain pointer for an owning one that lasts until dismissal completes. Null, from
    // Escape on a sheet without cancel, matches nothing, so the sheet closes with no handler run.
    for (auto& a : actions_)
        if (a.get() == action)
            keep = a;
    // Captured so that the controller outlives its own dismissal and still exists while the
    // handler runs.
    auto self = std::static_pointer_cast<AlertController>(shared_from_this());
    dismissViewController(true, [self, keep] {
        if (keep)
            keep->perform();
    });
}

} // namespace tavlo::ui
