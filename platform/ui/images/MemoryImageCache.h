#pragma once

#include "platform/ui/Image.h"

#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tavlo::ui {

// Decoded images by key, bounded in bytes: the least recently used go first. Thread-safe.
class MemoryImageCache {
public:
    explicit MemoryImageCache(std::size_t limitBytes) : limit_(limitBytes) {}
    std::shared_ptr<Image> find(const std::string& key);
    void insert(const std::string& key, std::shared_ptr<Image> image);
    void clear();
    std::size_t sizeInBytes() const;
    std::size_t count() const;
    static std::size_t costOf(const Image& image);

private:
    struct Entry {
        std::string key;
        std::shared_ptr<Image> image;
    };
    mutable std::mutex mutex_;
    std::size_t limit_;
    std::size_t bytes_ = 0;
    std::list<Entry> order_; // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

} // namespace tavlo::ui
