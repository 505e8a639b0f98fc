/*
 * Offers a list of named renderers in an action sheet and raises an event with the index picked.
 * Its owner supplies the names and a presenter; without either, asking for the list does nothing.
 * A pick first updates the active index and then raises rendererChosen, so handlers already see
 * the new choice.
 */
#include "platform/ui/controls/RouteButton.h"

#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/dialogs/AlertController.h"

#include <cmath>

namespace tavlo::ui {

namespace {

// A screen with waves under it: the usual sign for "play on another device".
std::shared_ptr<Image> RouteImage()
{
    // 44 pixels at scale 2 make an icon of 22 points.
    constexpr int kSide = 44; // drawn at twice the point size
    std::vector<std::uint32_t> pixels(kSide * kSide, 0);
    auto set = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < kSide && y < kSide)
            pixels[std::size_t(y) * kSide + x] = 0xff000000;
    };
    for (int x = 4; x < 40; ++x)
        for (int t = 0; t < 3; ++t) {
            set(x, 4 + t);
            set(x, 28 + t);
        }
    // The sides are 3 pixels thick like the top and bottom bars; the right one covers columns 37
    // to 39, ending where those bars end.
    for (int y = 4; y < 31; ++y)
        for (int t = 0; t < 3; ++t) {
            set(4 + t, y);
            set(37 + t, y);
        }
    // The triangle at the bottom.
    for (int y = 0; y < 10; ++y)
        for (int x = -y; x <= y; ++x)
            set(22 + x, 32 + y);
    return std::make_shared<Image>(kSide, kSide, std::move(pixels), 2);
}

} // namespace

RouteButton::RouteButton()
{
    setImage(RouteImage());
    // The list starts empty, so the button stays hidden until setRenderers brings a name.
    setHidden(true);
    addAction(ControlEvent::TouchUpInside, [this](Control&) { showRenderers(); });
}

void RouteButton::setRenderers(std::vector<std::string> names)
{
    renderers_ = std::move(names);
    if (active_ >= int(renderers_.size()))
        active_ = -1;
    setHidden(renderers_.empty());
}

void RouteButton::setActiveRenderer(int index)
{
    // An index outside the list counts as -1, this computer. The button looks selected only while
    // a renderer is active. This does not raise rendererChosen, so code can set the state without
    // being called back.
    active_ = index >= 0 && index < int(renderers_.size()) ? index : -1;
    setSelected(active_ >= 0);
}

void RouteButton::showRenderers()
{
    auto from = presenter.lock();
    if (!from || renderers_.empty())
        return;
    auto sheet =
        AlertController::create("Play on", std::nullopt, AlertControllerStyle::ActionSheet);
    // The sheet can outlive the button, so its actions hold a weak reference and do nothing once
    // the button is gone. They use the captured this only after that check.
    std::weak_ptr<View> weak = weak_from_this();
    auto choose = [this, weak](int index) {
        return [this, weak, index](AlertAction&) {
            if (weak.expired())
                return;
            setActiveRenderer(index);
            rendererChosen.Raise(index);
        };
    };
    const std::string check = "\u2713 ";
    // -1 stands for the local entry, both for the check mark and as the index its action reports.
    sheet->addAction(AlertAction::create((active_ < 0 ? check : "") + "This Computer",
                                         AlertActionStyle::Default, choose(-1)));
    for (int i = 0; i < int(renderers_.size()); ++i)
        sheet->addAction(
            AlertAction::create((active_ == i ? check : "") + renderers_[std::size_t(i)],
                                AlertActionStyle::Default, choose(i)));
    sheet->addAction(AlertAction::create("Cancel", AlertActionStyle::Cancel));
    // Where the sheet is shown as a popover, it is anchored to this button.
    if (auto* popover = sheet->popoverPresentationController())
        popover->sourceView = this;
    from->presentViewController(sheet, true);
}

std::shared_ptr<BarButtonItem> RouteButton::makeBarButtonItem()
{
    return std::make_shared<BarButtonItem>(std::static_pointer_cast<View>(shared_from_this()));
}

} // namespace tavlo::ui
