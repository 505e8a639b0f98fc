#pragma once

#include "core/models/ServiceRecords.h"
#include "core/viewmodels/lists/ContentServices.h"
#include "platform/async/Cancellation.h"
#include "platform/base/Event.h"
#include "platform/base/Logger.h"
#include "platform/mvvm/NotifyObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// A content-list entry over one owner record. When its cell comes on screen (Load) it counts the
// record's items of its content kind, finds the record's parent and writes the record's key from
// the two titles. Each content kind has its own subclass. Owned by std::shared_ptr; main thread
// only (the load runs there between its service calls).
class ContentItemViewModel : public mvvm::NotifyObject,
                             public std::enable_shared_from_this<ContentItemViewModel> {
public:
    // Raised with the item as sender when a Load finds nothing to do and when a load completes.
    base::Event<const void*> Loaded;

    const std::shared_ptr<models::ServiceRecordM>& Model() const { return model_; }
    void SetModel(std::shared_ptr<models::ServiceRecordM> model) { model_ = std::move(model); }
    // The record's name (a group's title); empty without one.
    std::string Name() const { return model_ && model_->Text1 ? *model_->Text1 : std::string(); }
    // A record known to hold nothing, which a list never opens by itself.
    bool IsSkipped() const { return count_ && *count_ == 0; }
    std::optional<std::int32_t> Count() const { return count_; }
    void SetCount(std::optional<std::int32_t> count) { count_ = count; }
    // The parent found by the last load.
    const std::shared_ptr<models::ServiceRecordM>& Parent() const { return parent_; }
    bool IsLoading() const { return isLoading_; }

    // Loads once: an item whose count is known, that has no record or that is loading only
    // reports Loaded.
    void Load();
    void Stop();

    // The count of a special entry; 0 is the only marker known (others throw std::out_of_range).
    virtual async::Task<std::int32_t> LoadCountByMarkerAsync(std::int32_t marker,
                                                             base::Guid parentId,
                                                             async::CancellationToken token) = 0;
    virtual async::Task<std::int32_t> LoadCountByIdAsync(base::Guid id,
                                                         async::CancellationToken token) = 0;

    const mvvm::PropertyRegistry& Properties() const override;

protected:
    ContentItemViewModel(std::shared_ptr<IParentRecordSource> parents,
                         std::shared_ptr<IContentCounter> counter,
                         std::shared_ptr<base::ILoggerFactory> loggerFactory,
                         std::string_view category);

    const std::shared_ptr<IContentCounter>& Counter() const { return counter_; }

private:
    static async::Task<void> LoadAsync(std::weak_ptr<ContentItemViewModel> weak,
                                       async::CancellationToken token);

    std::shared_ptr<models::ServiceRecordM> model_;
    std::shared_ptr<IContentCounter> counter_;
    std::shared_ptr<IParentRecordSource> parents_;
    async::CancellationTokenSource cancellation_;
    std::shared_ptr<base::ILogger> logger_;
    std::optional<std::int32_t> count_;
    std::shared_ptr<models::ServiceRecordM> parent_;
    bool isLoading_ = false;
};

} // namespace tavlo::viewmodels
