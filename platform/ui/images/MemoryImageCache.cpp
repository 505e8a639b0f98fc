/*
 * Keeps decoded images in a recency list, with a hash index pointing into it for constant-time
 * lookup. find moves a hit to the front, and insert evicts from the back until the byte total fits
 * the limit. One mutex guards the list, the index and the total, which have to change together.
 */
#include "platform/ui/images/MemoryImageCache.h"

namespace tavlo::ui {

std::size_t MemoryImageCache::costOf(const Image& image)
{
    // Four bytes per pixel, so 16 pixels count as 64 bytes.
    return image.pixels().size() * sizeof(std::uint32_t);
}

std::shared_ptr<Image> MemoryImageCache::find(const std::string& key)
{
    std::lock_guard lock(mutex_);
    auto it = index_.find(key);
    if (it == index_.end())
        return nullptr;
    // splice relinks the node without invalidating iterators, so the index entry stays correct.
    order_.splice(order_.begin(), order_, it->second);
    return it->second->image;
}

void MemoryImageCache::insert(const std::string& key, std::shared_ptr<Image> image)
{
    if (!image)
        return;
    const std::size_t cost = costOf(*image);
    std::lock_guard lock(mutex_);
    if (auto it = index_.find(key); it != index_.end()) {
        // The cost is recomputed here, so a cached image must keep its pixel count or bytes_
        // drifts.
        bytes_ -= costOf(*it->second->image);
        order_.erase(it->second);
        index_.erase(it);
    }
    // An image larger than the whole cache is not kept.
    if (cost > limit_)
        return;
    order_.push_front({key, std::move(image)});
    index_[key] = order_.begin();
    bytes_ += cost;
    // With a limit of 100 and 40 (oldest) plus 50 held, adding 30 makes 120, so the 40 goes and 80
    // remain. The new entry fits by itself, so it survives.
    while (bytes_ > limit_ && !order_.empty()) {
        bytes_ -= costOf(*order_.back().image);
        // The index entry goes first because its key is read from the list node.
        index_.erase(order_.back().key);
        order_.pop_back();
    }
}

void MemoryImageCache::clear()
{
    std::lock_guard lock(mutex_);
    order_.clear();
    index_.clear();
    bytes_ = 0;
}

std::size_t MemoryImageCache::sizeInBytes() const
{
    std::lock_guard lock(mutex_);
    return bytes_;
}

std::size_t MemoryImageCache::count() const
{
    std::lock_guard lock(mutex_);
    return order_.size();
}

} // namespace tavlo::ui
