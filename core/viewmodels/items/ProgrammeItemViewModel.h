#pragma once

#include "core/app/GridRect.h"
#include "core/models/ChannelModel.h"
#include "core/models/DownloadModel.h"
#include "core/models/ProgrammeModel.h"
#include "platform/base/Clock.h"
#include "platform/mvvm/NotifyObject.h"

#include <any>
#include <memory>
#include <optional>

namespace tavlo::viewmodels {

// One programme cell of the guide grid. Its frame is computed once, at construction, from the
// programme's local start and stop against today's local midnight and the guide's layout
// metrics; it does not follow a later change of day. Main thread only.
class ProgrammeItemViewModel : public mvvm::NotifyObject {
public:
    // Today is read from the default clock. Throws std::invalid_argument without a programme.
    ProgrammeItemViewModel(std::shared_ptr<models::ChannelModel> channel,
                           std::shared_ptr<const models::ProgrammeModel> programme);
    ProgrammeItemViewModel(std::shared_ptr<models::ChannelModel> channel,
                           std::shared_ptr<const models::ProgrammeModel> programme,
                           const base::IClock& clock);

    const std::shared_ptr<models::ChannelModel>& Channel() const { return channel_; }
    void SetChannel(std::shared_ptr<models::ChannelModel> channel)
    {
        channel_ = std::move(channel);
    }
    const std::shared_ptr<const models::ProgrammeModel>& Programme() const { return programme_; }
    const std::any& Tag() const { return tag_; }
    void SetTag(std::any tag) { tag_ = std::move(tag); }

    app::GridRect Frame() const;
    double X() const { return x_; }
    double Y() const { return y_; }
    double Width() const { return width_; }
    double Height() const { return height_; }

    // The download that records this programme, once one was scheduled from the guide.
    const std::optional<models::DownloadModel>& Item() const { return item_; }
    void SetItem(std::optional<models::DownloadModel> item) { item_ = std::move(item); }

    // Whether the programme is on now. Throws std::logic_error on an item without programme.
    bool ProgrammeTimeTest() const;

    // The row height of every cell, taken from the layout metrics on first use.
    static double RowHeight();

private:
    std::shared_ptr<models::ChannelModel> channel_;
    std::shared_ptr<const models::ProgrammeModel> programme_;
    std::any tag_;
    std::optional<models::DownloadModel> item_;
    double x_ = 0;
    double y_ = 0;
    double width_ = 0;
    double height_ = 0;
};

} // namespace tavlo::viewmodels
