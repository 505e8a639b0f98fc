#pragma once

#include "app/channels/ChannelItemContent.h"
#include "app/channels/ChannelScreenServices.h"
#include "core/models/ChannelModel.h"
#include "core/models/ProgrammeModel.h"
#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/base/Logger.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/mvvm/Command.h"
#include "platform/mvvm/NotifyObject.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/ResourceManager.h"
#include "platform/mvvm/TextProvider.h"
#include "platform/mvvm/ViewModel.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Items and view models that stand in for the content view models in the screen tests. Each
// item brings its reader beside it, as the screens expect.
namespace tavlo::channels::testdoubles {

inline std::shared_ptr<base::RecordingLoggerFactory> ScopedLogs()
{
    static auto logs = std::make_shared<base::RecordingLoggerFactory>();
    return logs;
}

// A row with a channel name and nothing else.
inline LiveRowContent Named(const char* channelTitle)
{
    LiveRowContent content;
    content.ChannelTitle = channelTitle;
    return content;
}

class ChannelItem : public mvvm::NotifyObject {
public:
    explicit ChannelItem(LiveRowContent content) : content_(std::move(content)) {}
    const LiveRowContent& Content() const { return content_; }
    void SetContent(LiveRowContent content)
    {
        content_ = std::move(content);
        RaisePropertyChanged("Content");
    }

private:
    LiveRowContent content_;
};
inline LiveRowContent ReadLiveRow(const ChannelItem& item)
{
    return item.Content();
}

// A poster; the grid tells it when to load and when to stop, as it tells the application's items.
struct PosterItem {
    PosterContent Content;
    int Loads = 0;
    int Stops = 0;
    void Load() { ++Loads; }
    void Stop() { ++Stops; }
};
inline PosterContent ReadPoster(const PosterItem& item)
{
    return item.Content;
}

struct EpisodeItem {
    EpisodeContent Content;
};
inline EpisodeContent ReadEpisode(const EpisodeItem& item)
{
    return item.Content;
}

// A command that records its parameters and can be allowed or refused per parameter.
class RecordingCommand : public mvvm::ICommand {
public:
    std::function<bool(const std::any&)> Allows = [](const std::any&) { return true; };
    std::vector<std::any> Executed;

    bool CanExecute(const std::any& parameter = {}) const override { return Allows(parameter); }
    void Execute(const std::any& parameter = {}) override
    {
        if (CanExecute(parameter))
            Executed.push_back(parameter);
    }
};

struct CalendarRequest {
    std::shared_ptr<models::ChannelModel> Channel;
    std::shared_ptr<models::ProgrammeModel> Programme;
};

class LiveListViewModel : public mvvm::NotifyObject {
public:
    mvvm::ObservableCollection<std::shared_ptr<ChannelItem>>& Items() { return items_; }
    std::optional<std::string> SectionTitle() const { return sectionTitle; }
    std::shared_ptr<RecordingCommand> ItemSelectedCommand() const { return open; }
    std::shared_ptr<RecordingCommand> RemoveItemCommand() const { return remove; }
    std::shared_ptr<RecordingCommand> ItemOptionsCommand() const { return options; }
    std::shared_ptr<RecordingCommand> RefreshCommand() const { return refresh; }
    int LoadingState() const { return loadingState_; }
    void SetLoadingState(int state) { SetProperty(loadingState_, state, "LoadingState"); }
    async::Task<void> StartAsync()
    {
        ++starts;
        if (failStart)
            throw std::runtime_error("list start failed");
        co_return;
    }

    base::Event<const void*, CalendarRequest> AddToCalendarRequested;
    std::optional<std::string> sectionTitle;
    std::shared_ptr<RecordingCommand> open = std::make_shared<RecordingCommand>();
    std::shared_ptr<RecordingCommand> remove = std::make_shared<RecordingCommand>();
    std::shared_ptr<RecordingCommand> options = std::make_shared<RecordingCommand>();
    std::shared_ptr<RecordingCommand> refresh = std::make_shared<RecordingCommand>();
    int starts = 0;
    bool failStart = false;

private:
    mvvm::ObservableCollection<std::shared_ptr<ChannelItem>> items_;
    int loadingState_ = 0;
};

class LiveParentViewModel : public mvvm::ViewModel {
public:
    LiveParentViewModel() : mvvm::ViewModel(ScopedLogs(), nullptr) {}
    static constexpr const char* kChildrenChangedProperty = "Section";
    std::optional<std::string> SectionTitle() const { return "News"; }
    const std::shared_ptr<LiveListViewModel>& ListViewModel() const { return list; }
    void TouchSection() { RaisePropertyChanged(kChildrenChangedProperty); }
    std::shared_ptr<LiveListViewModel> list = std::make_shared<LiveListViewModel>();
};

class PosterListViewModel : public mvvm::NotifyObject {
public:
    mvvm::ObservableCollection<std::shared_ptr<PosterItem>>& Items() { return items_; }
    std::optional<std::string> SectionTitle() const { return "Drama"; }
    std::shared_ptr<RecordingCommand> ItemSelectedCommand() const { return open; }
    std::shared_ptr<RecordingCommand> ItemOptionsCommand() const { return longPress; }
    async::Task<void> SearchAsync(std::string text)
    {
        searches.push_back(text);
        if (failSearch)
            throw std::runtime_error("search failed for " + text);
        co_return;
    }
    async::Task<void> ResetSearchAsync()
    {
        ++resets;
        co_return;
    }

    std::shared_ptr<RecordingCommand> open = std::make_shared<RecordingCommand>();
    std::shared_ptr<RecordingCommand> longPress = std::make_shared<RecordingCommand>();
    std::vector<std::string> searches;
    int resets = 0;
    bool failSearch = false;

private:
    mvvm::ObservableCollection<std::shared_ptr<PosterItem>> items_;
};

class EpisodesViewModel : public mvvm::NotifyObject {
public:
    mvvm::ObservableCollection<std::shared_ptr<EpisodeItem>>& Items() { return items_; }
    std::shared_ptr<RecordingCommand> ItemSelectedCommand() const { return open; }
    std::shared_ptr<RecordingCommand> CloseCommand() const { return close; }
    std::optional<std::string> SeriesTitle() const { return "The Long Road"; }

    std::shared_ptr<RecordingCommand> open = std::make_shared<RecordingCommand>();
    std::shared_ptr<RecordingCommand> close = std::make_shared<RecordingCommand>();

private:
    mvvm::ObservableCollection<std::shared_ptr<EpisodeItem>> items_;
};

// Installs channel-screen services for one test and puts the empty ones back afterwards.
class ScopedChannelServices {
public:
    explicit ScopedChannelServices(ChannelScreenServices services = Defaults())
    {
        ChannelScreenServices::Install(std::move(services));
    }
    ~ScopedChannelServices() { ChannelScreenServices::Install({}); }
    ScopedChannelServices(const ScopedChannelServices&) = delete;
    ScopedChannelServices& operator=(const ScopedChannelServices&) = delete;

    static std::shared_ptr<base::RecordingLoggerFactory> Logs() { return ScopedLogs(); }
    static std::shared_ptr<const mvvm::TextProvider> Texts()
    {
        auto resources = std::make_shared<mvvm::ResourceManager>();
        const std::pair<const char*, const char*> texts[] = {
            {"LiveListTitle", "Channels"},   {"GuideTitle", "TV Guide"},
            {"RefreshingText", "Updating…"}, {"RefreshIdleText", "Pull to refresh"},
            {"SeasonTitle", "Season {0}"},   {"CalendarAccessDenied", "No calendar access."},
            {"EpisodeTitle", "Episode {0}"}};
        for (const auto& [key, text] : texts)
            resources->Add("", key, text);
        return std::make_shared<mvvm::TextProvider>(resources);
    }
    static ChannelScreenServices Defaults()
    {
        ChannelScreenServices services;
        services.Texts = Texts();
        services.Logger = Logs()->CreateLogger("channels");
        return services;
    }
};

} // namespace tavlo::channels::testdoubles
