/*
 * Turns a libVLC renderer into an item with its own copies of name, type and capabilities, plus
 * one counted reference released on destruction.
 */
#include "player/RendererItem.h"

#include <vlc/vlc.h>

namespace tavlo::player {

RendererItem::RendererItem(std::string name, std::string type, bool canRenderVideo,
                           bool canRenderAudio)
    : name_(std::move(name)), type_(std::move(type)), canRenderVideo_(canRenderVideo),
      canRenderAudio_(canRenderAudio)
{}

std::shared_ptr<RendererItem> RendererItem::FromNative(libvlc_renderer_item_t* native)
{
    const char* name = libvlc_renderer_item_name(native);
    const char* type = libvlc_renderer_item_type(native);
    const int flags = libvlc_renderer_item_flags(native);
    // A null from libVLC becomes an empty string, since a std::string cannot be built from null.
    auto item = std::make_shared<RendererItem>(name ? name : "", type ? type : "",
                                               (flags & LIBVLC_RENDERER_CAN_VIDEO) != 0,
                                               (flags & LIBVLC_RENDERER_CAN_AUDIO) != 0);
    // Taken after the item exists, so a failed allocation leaves no reference behind; the
    // destructor gives it back.
    item->native_ = libvlc_renderer_item_hold(native);
    return item;
}

RendererItem::~RendererItem()
{
    if (native_)
        libvlc_renderer_item_release(native_);
}

} // namespace tavlo::player
