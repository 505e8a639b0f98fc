#pragma once

#include "core/models/ProgrammeModel.h"
#include "core/viewmodels/items/BaseEntityItemViewModel.h"
#include "core/viewmodels/items/IPictureAddressSource.h"
#include "core/viewmodels/stores/IChannelProgrammeSource.h"
#include "core/viewmodels/stores/ILinkedRecordSource.h"
#include "platform/base/Event.h"

#include <any>
#include <memory>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// The item of the channel lists and of the guide's channel column: the channel's picture by its
// guide key and, for live channels, the programme on now and the next one. Every Load fetches
// them again (Stop does nothing). Main thread only; the load runs there between its service
// calls.
class ChannelItemViewModel : public BaseEntityItemViewModel {
public:
    ChannelItemViewModel(std::shared_ptr<IPictureAddressSource> addresses,
                         std::shared_ptr<IChannelProgrammeSource> guide,
                         std::shared_ptr<ILinkedRecordSource> linkedRecords);

    // Raised with the item as sender when a load completes.
    base::Event<const void*> Loaded;

    const std::shared_ptr<models::ProgrammeModel>& CurrentProgramme() const { return current_; }
    void SetCurrentProgramme(std::shared_ptr<models::ProgrammeModel> programme)
    {
        SetProperty(current_, std::move(programme), "CurrentProgramme");
    }
    const std::shared_ptr<models::ProgrammeModel>& NextProgramme() const { return next_; }
    void SetNextProgramme(std::shared_ptr<models::ProgrammeModel> programme)
    {
        SetProperty(next_, std::move(programme), "NextProgramme");
    }
    std::optional<std::string> CurrentProgrammeTitle() const;
    std::optional<std::string> NextProgrammeTitle() const;
    const std::any& LinkedRecord() const { return linkedRecord_; }
    void SetLinkedRecord(std::any record) { linkedRecord_ = std::move(record); }
    const std::string& DefaultPicture() const { return defaultPicture_; }
    const std::any& Extra() const { return extra_; }
    void SetExtra(std::any extra) { extra_ = std::move(extra); }
    std::string Picture() const;

    // Starts a load (one without a model fails, logged); needs the item to be owned by a
    // std::shared_ptr.
    void Load();
    void Stop() {}

    const mvvm::PropertyRegistry& Properties() const override;

private:
    static async::Task<void> LoadAsync(std::weak_ptr<ChannelItemViewModel> weak);

    std::shared_ptr<IPictureAddressSource> addresses_;
    std::shared_ptr<IChannelProgrammeSource> guide_;
    std::shared_ptr<ILinkedRecordSource> linkedRecords_;
    std::shared_ptr<models::ProgrammeModel> current_;
    std::shared_ptr<models::ProgrammeModel> next_;
    std::any linkedRecord_;
    std::string defaultPicture_;
    std::any extra_;
};

} // namespace tavlo::viewmodels
