#pragma once

#include "core/data/DataService.h"
#include "core/data/Entities.h"
#include "core/data/tests/DataTestFixture.h"
#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/stores/ChannelModelStore.h"
#include "core/viewmodels/items/PictureLookup.h"
#include "platform/async/Delay.h"
#include "platform/async/MainThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

namespace tavlo::viewmodels::testing {

// Runs the main loop until `done` holds; fails the test after about ten seconds.
inline bool RunUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 500 && !done(); ++i)
        async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(20));
    async::MainThread::Instance().RunPending();
    return done();
}

// A picture lookup that records its questions and answers from a script; with Hold set it waits
// until its token is cancelled.
class FakePictureLookup : public IPictureLookup {
public:
    struct Call {
        std::string SearchText;
        std::optional<std::int32_t> Number1;
        std::optional<std::int32_t> Number2;
        std::optional<std::int32_t> Number3;
    };

    std::optional<std::string> Answer;
    bool Hold = false;
    std::vector<Call> Calls;
    int Cancelled = 0;

    async::Task<PictureLookupResult>
    LookupPictureAsync(std::string searchText, async::CancellationToken token,
                       std::optional<std::int32_t> number1, std::optional<std::int32_t> number2,
                       std::optional<std::int32_t> number3) override
    {
        Calls.push_back({searchText, number1, number2, number3});
        if (Hold) {
            try {
                co_await async::Delay(base::TimeSpan::FromHours(1), token);
            } catch (const async::OperationCanceledError&) {
                ++Cancelled;
                throw;
            }
        }
        co_return PictureLookupResult{Answer, "not in the fake's script"};
    }
};

// A real database in a temporary folder with the playlist-item data service over it.
class ItemDataTest : public data::testing::DataTest {
protected:
    using ChannelService = data::DataService<data::ChannelEntity, models::ChannelModel>;

    std::shared_ptr<ChannelService> channels_ =
        std::make_shared<ChannelService>(database_, options_, mapper_, loggers_, messages_);
    std::shared_ptr<ChannelModelStore> store_ = std::make_shared<ChannelModelStore>(channels_);
    std::shared_ptr<FakePictureLookup> lookup_ = std::make_shared<FakePictureLookup>();

    // A stored item with a name and an address.
    std::shared_ptr<models::ChannelModel> StoredChannel(const std::string& name)
    {
        models::ChannelModel model;
        Name(model) = name;
        StreamAddress(model) = "http://127.0.0.1/" + name;
        auto stored = Wait(channels_->SaveAsync(model, {}, true));
        return std::make_shared<models::ChannelModel>(stored);
    }

    std::optional<models::ChannelModel> Reread(const base::Guid& key)
    {
        auto row = Db().Find<data::ChannelEntity>(key);
        if (!row)
            return std::nullopt;
        return mapper_->Map<models::ChannelModel>(*row);
    }
};

} // namespace tavlo::viewmodels::testing
