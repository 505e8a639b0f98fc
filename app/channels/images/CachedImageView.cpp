#include "app/channels/images/CachedImageView.h"

#include "app/channels/ChannelScreenServices.h"
#include "platform/ui/images/ImageLoader.h"

namespace tavlo::channels {

namespace {

// Pictures are decoded at the size they are shown at on a high-density screen, so a grid of
// thousands of posters keeps only small images in memory.
constexpr double kPixelsPerPoint = 2;

} // namespace

CachedImageView::CachedImageView(std::shared_ptr<ui::ImageLoader> loader)
    : loader_(loader ? std::move(loader) : ChannelScreenServices::Current().Images)
{}

CachedImageView::~CachedImageView()
{
    if (loader_)
        loader_->cancelRequest(*this);
}

void CachedImageView::SetImageAddress(const std::optional<std::string>& address)
{
    const bool empty = !address || address->empty();
    if (!empty && address == address_)
        return;
    Cancel();
    if (empty) {
        setImage(placeholder_);
        return;
    }
    address_ = address;
    if (!loader_) {
        setImage(placeholder_);
        return;
    }
    ui::ImageRequestOptions options;
    options.placeholder = placeholder_;
    const auto size = bounds().size;
    if (size.width > 0 && size.height > 0)
        options.targetPixelSize = {size.width * kPixelsPerPoint, size.height * kPixelsPerPoint};
    auto self = std::static_pointer_cast<ui::ImageView>(shared_from_this());
    std::weak_ptr<ui::View> weak = shared_from_this();
    const std::string requested = *address;
    loader_->setImage(
        self, requested, std::move(options), [weak, requested](ui::ImageLoadOutcome outcome) {
            auto alive = std::static_pointer_cast<CachedImageView>(weak.lock());
            // A late answer for an address the view no longer shows is dropped.
            if (!alive || outcome != ui::ImageLoadOutcome::Loaded || alive->address_ != requested)
                return;
            alive->showsImage_ = true;
            if (alive->arrived_)
                alive->arrived_();
        });
}

void CachedImageView::Cancel()
{
    if (loader_ && address_)
        loader_->cancelRequest(*this);
    address_.reset();
    showsImage_ = false;
}

} // namespace tavlo::channels
