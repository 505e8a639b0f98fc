#pragma once

#include "platform/ui/ImageView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tavlo::ui {
class ImageLoader;
}

namespace tavlo::channels {

// An image view that shows the picture at an address through the image loader (memory, disk
// cache, then HTTP). A new address, or Cancel (a reused cell), cancels the load still running
// for the old one, so a recycled cell never shows another row's picture. Without a loader, or
// while loading and after a failure, it shows its placeholder. Main thread only.
class CachedImageView : public ui::ImageView {
public:
    // Uses the loader of the installed channel-screen services when `loader` is null.
    explicit CachedImageView(std::shared_ptr<ui::ImageLoader> loader = nullptr);
    ~CachedImageView() override;

    // Shown while loading and when the load fails.
    void SetPlaceholder(std::shared_ptr<ui::Image> placeholder) { placeholder_ = placeholder; }
    // Runs on the main thread each time the picture of the current address has arrived and is
    // shown (not for a cancelled or failed load, nor for the placeholder).
    void SetImageArrivedHandler(std::function<void()> handler) { arrived_ = std::move(handler); }
    // Starts loading `address`; an empty or absent address shows the placeholder only. The same
    // address again changes nothing.
    void SetImageAddress(const std::optional<std::string>& address);
    // Whether the picture of the current address is shown (not the placeholder).
    bool ShowsImage() const { return showsImage_; }
    const std::optional<std::string>& ImageAddress() const { return address_; }
    // Stops the running load and forgets the address.
    void Cancel();

private:
    std::shared_ptr<ui::ImageLoader> loader_;
    std::shared_ptr<ui::Image> placeholder_;
    std::optional<std::string> address_;
    std::function<void()> arrived_;
    bool showsImage_ = false;
};

} // namespace tavlo::channels
