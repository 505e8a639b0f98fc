#pragma once

#include "app/shell/player/IPlayerService.h"
#include "core/models/ChannelModel.h"
#include "core/models/ChannelModelFields.h"
#include "platform/base/Guid.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the player screen's zapping and the desktop's next and previous buttons play through.
namespace tavlo::channels::testdoubles {

// The player service, recording the channels chosen and the list each was chosen from.
class RecordingPlayerService : public shell::IPlayerService {
public:
    void OnAppActivated() override {}
    void OnAppBackgrounded() override {}
    void OnChannelChosen(std::shared_ptr<models::ChannelModel> channel,
                         std::shared_ptr<models::IdentifiableModel> section) override
    {
        chosen.emplace_back(std::move(channel), std::move(section));
    }
    bool IsPlaying() const override { return true; }
    void ResumePlayback() override {}

    std::vector<std::pair<std::shared_ptr<models::ChannelModel>,
                          std::shared_ptr<models::IdentifiableModel>>>
        chosen;
};

// A live channel of `playlist` with an address of its own.
inline models::ChannelModel Channel(const std::string& name, base::Guid playlist = base::Guid())
{
    models::ChannelModel channel;
    channel.Id = base::Guid::NewGuid();
    models::Name(channel) = name;
    models::StreamAddress(channel) = "http://127.0.0.1/" + name;
    models::Kind(channel) = models::ToInt(models::ContentKind::Live);
    models::PlaylistId(channel) = playlist;
    return channel;
}

} // namespace tavlo::channels::testdoubles
