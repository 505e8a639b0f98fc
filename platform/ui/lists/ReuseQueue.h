#pragma once

#include "platform/ui/lists/ReusableView.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavlo::ui {

// The recycled views of a list by reuse identifier, and the factories that make new ones.
class ReuseQueue {
public:
    using Factory = std::function<std::shared_ptr<ReusableView>()>;

    void registerFactory(const std::string& identifier, Factory factory);
    bool isRegistered(const std::string& identifier) const;
    // A recycled view (after prepareForReuse) or a new one; null when the identifier has no
    // factory and nothing waits under it.
    std::shared_ptr<ReusableView> dequeue(const std::string& identifier);
    void enqueue(std::shared_ptr<ReusableView> view);
    std::size_t waitingCount() const;
    // How many views the factories have made; tests and benchmarks watch it.
    std::size_t createdCount() const { return created_; }
    void clear() { waiting_.clear(); }

private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::vector<std::shared_ptr<ReusableView>>> waiting_;
    std::size_t created_ = 0;
};

} // namespace tavlo::ui
