/*
 * Draws the programme guide with made-up data, then its action sheet and its reminder editor, and
 * saves each as a PNG at a phone and a tablet size. WriteGuideScreens drives it: GuideViewModel
 * turns the fixed schedules into rows, GuideHost puts the guide under a navigation bar, Run moves
 * interface time on and Write saves the window. Two manual clocks are in use, one that holds the
 * time of day still and one that Run advances for the run loop. The steps for one size share a
 * window, so each picture depends on what the step before left on screen.
 */
#include "GuideScreens.h"

#include "ControllerScreens.h"

#include "app/channels/guide/EPGGridViewController.h"
#include "app/channels/programmes/ProgrammeActionsService.h"
#include "core/app/texts/TextService.h"
#include "core/models/ChannelModelFields.h"
#include "core/models/ProgrammeModelFields.h"
#include "core/viewmodels/items/ChannelItemViewModel.h"
#include "core/viewmodels/items/IPictureAddressSource.h"
#include "core/viewmodels/screens/EPGGridViewModel.h"
#include "core/viewmodels/stores/ILinkedRecordSource.h"
#include "platform/async/SyncWait.h"
#include "platform/base/LocalDay.h"
#include "platform/di/ServiceCollection.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/dialogs/DialogService.h"

#include <iostream>

namespace tavlo::gallery {
namespace {

using namespace tavlo::ui;

// A day's schedule of one channel: titles and lengths in minutes, repeated from midnight.
struct Schedule {
    const char* channel;
    // Must not be empty and must add up to more than zero minutes: GuideViewModel takes an index
    // modulo the size and repeats the list until the day is full.
    std::vector<std::pair<const char*, int>> shows;
};

const std::vector<Schedule>& Schedules()
{
    // The order counts: rows follow it, and WriteGuideScreens takes the programme for its action
    // sheet from the second entry.
    static const std::vector<Schedule> schedules{
        {"Tavlo News",
         {{"Morning Briefing", 60},
          {"World Report", 30},
          {"Business Today", 30},
          {"News at the Hour", 60},
          {"Weather and Traffic", 15},
          {"Headlines", 45}}},
        {"City One",
         {{"Breakfast Live", 120},
          {"Kitchen Stories", 45},
          {"The Quiz Hour", 60},
          {"Local Matters", 30},
          {"Evening Magazine", 90}}},
        {"Nature HD",
         {{"Wild Coasts", 50},
          {"Rivers of the North", 50},
          {"Night Hunters", 50},
          {"Ocean Giants", 60}}},
        {"Cinema Plus",
         {{"The Long Road Home", 115}, {"Midnight Harbour", 100}, {"Behind the Scenes", 25}}},
        {"Sport Live",
         {{"Match Day", 105},
          {"Goals and Highlights", 30},
          {"Tennis: Round 3", 120},
          {"Cycling Stage 9", 90}}},
        {"Kids World",
         {{"Little Explorers", 25},
          {"Robot Friends", 25},
          {"Story Time", 15},
          {"Space Cadets", 25},
          {"Draw With Me", 15}}},
        {"Music Box",
         {{"Top 40 Countdown", 60}, {"Unplugged Sessions", 45}, {"Club Classics", 75}}},
        {"History 24",
         {{"Empires of Bronze", 55},
          {"The Silk Roads", 55},
          {"Lost Cities", 55},
          {"War Diaries", 60}}},
        {"Science Now",
         {{"How It Works", 30},
          {"The Universe Explained", 60},
          {"Lab Notes", 30},
          {"Future Tech", 45}}},
        {"Travel TV",
         {{"Islands by Boat", 45},
          {"Street Food Trail", 30},
          {"Mountain Railways", 45},
          {"Weekend in Lisbon", 30}}},
        {"Comedy Club",
         {{"Stand-Up Night", 45}, {"The Flatmates", 25}, {"Sketch Show", 30}, {"Late Laughs", 40}}},
        {"Drama One", {{"Hospital Shift", 50}, {"The Inheritance", 55}, {"Harbour Lights", 45}}},
        {"Docs Channel",
         {{"Inside the Factory", 60}, {"The Lighthouse Keepers", 50}, {"Small Farms", 40}}},
        {"Retro TV",
         {{"Classic Sitcom Hour", 60}, {"Detective Files", 50}, {"Game Show Gold", 30}}},
        {"Food Network 7", {{"Bake It Easy", 30}, {"Chef's Table", 60}, {"Market to Plate", 30}}},
        {"Auto Motor", {{"Test Drive", 30}, {"Classic Garage", 45}, {"Rally Review", 45}}},
        {"Family 2", {{"Home Makeover", 60}, {"Animal Rescue", 45}, {"Sunday Movie", 105}}},
        {"Arts Live", {{"Opera Gala", 150}, {"Gallery Walk", 30}, {"Jazz Evening", 60}}},
    };
    return schedules;
}

// The channel items' services: the gallery shows no pictures and loads nothing.
class NoChannelData : public viewmodels::IPictureAddressSource,
                      public viewmodels::IChannelProgrammeSource,
                      public viewmodels::ILinkedRecordSource {
public:
    std::string PictureBaseAddress() const override { return {}; }
    async::Task<std::optional<models::ProgrammeModel>>
    GetCurrentProgrammeAsync(std::optional<std::string>, async::CancellationToken) override
    {
        co_return std::nullopt;
    }
    async::Task<std::optional<models::ProgrammeModel>>
    GetNextProgrammeAsync(std::optional<std::string>, async::CancellationToken) override
    {
        co_return std::nullopt;
    }
    async::Task<std::any> GetByIdAsync(base::Guid, async::CancellationToken) override
    {
        // An empty any, so a caller has to check for a value before casting it.
        co_return std::any();
    }
};

// The guide's view model with its collections filled from the schedules; it reads nothing.
std::shared_ptr<viewmodels::EPGGridViewModel> GuideViewModel(di::ServiceProvider& services,
                                                             std::shared_ptr<base::IClock> clock)
{
    // The view model gets null services, so callers must keep to what works from the filled
    // collections, the provider and the clock.
    auto vm = std::make_shared<viewmodels::EPGGridViewModel>(
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, services, clock);
    const auto today = base::LocalDay::Containing(clock->UtcNow());
    std::vector<std::shared_ptr<viewmodels::ChannelItemViewModel>> channels;
    std::vector<std::shared_ptr<viewmodels::ProgrammeRowViewModel>> rows;
    auto data = std::make_shared<NoChannelData>();
    // Counts on across the channels, so each programme of the day gets its own id. It starts at 1
    // again on the next call, so both screen sizes have the same ids.
    int key = 1;
    for (const auto& schedule : Schedules()) {
        auto model = std::make_shared<models::ChannelModel>();
        models::Name(*model) = schedule.channel;
        viewmodels::ProgrammeRowViewModel::ItemList items;
        auto start = today.StartUtc;
        // Lays the shows end to end until the next would start at or after the end of the day, so
        // the last may run past midnight. On a 24-hour day City One's 345-minute list ends its
        // fourth round at 23:00, and Breakfast Live then runs until 01:00.
        for (std::size_t i = 0; start < today.EndUtc; ++i) {
            const auto& [title, minutes] = schedule.shows[i % schedule.shows.size()];
            auto programme = std::make_shared<models::ProgrammeModel>();
            // The key is padded to the twelve digits of the last group, so key 1 ends in
            // 000000000001.
            programme->Id = base::Guid::Parse(fmt::format("0190a000-0000-7000-8000-{:012}", key++));
            models::ProgrammeTitle(*programme) = title;
            programme->Text3 = std::string("Part of the ") + schedule.channel + " schedule.";
            programme->Start = start;
            programme->Stop = start + base::TimeSpan::FromMinutes(minutes);
            start = programme->Stop;
            items.push_back(
                std::make_shared<viewmodels::ProgrammeItemViewModel>(model, programme, *clock));
        }
        auto row = std::make_shared<viewmodels::ProgrammeRowViewModel>();
        row->SetProgrammes(std::move(items));
        rows.push_back(std::move(row));
        auto item = std::make_shared<viewmodels::ChannelItemViewModel>(data, data, data);
        item->SetModel(model);
        channels.push_back(std::move(item));
    }
    // Row i belongs to channel i, because both lists were filled in the same pass.
    vm->Channels().AddRange(std::move(channels));
    vm->ProgrammeRows().AddRange(std::move(rows));
    return vm;
}

// The screen that hosts the guide as its child, as the live channels screen does.
class GuideHost : public ViewController {
public:
    explicit GuideHost(std::shared_ptr<channels::EPGGridViewController> guide)
        : guide_(std::move(guide))
    {}
    // The guide becomes a child first, then its view goes in, then it is told of its parent. Its
    // navigation item is set up last, when this screen is already its parent.
    void viewDidLoad() override
    {
        addChildViewController(guide_);
        view().addSubview(guide_->viewPtr());
        guide_->didMoveToParentViewController(this);
        guide_->ConfigureNavigationItem();
    }
    // The guide's view gets no constraints here, so its frame is set again on each layout pass to
    // fill the host.
    void viewDidLayoutSubviews() override { guide_->view().setFrame(view().bounds()); }

private:
    std::shared_ptr<channels::EPGGridViewController> guide_;
};

// Reports every key as not downloaded, so the action sheet needs no download store.
class NoDownloads : public viewmodels::IDownloadLookup {
public:
    async::Task<std::optional<models::DownloadModel>>
    GetByKeyAsync(std::string, async::CancellationToken) override
    {
        co_return std::nullopt;
    }
};

// Plays the interface forward in steps of a thirtieth of a second, so 1.5 seconds takes about 45
// rounds. Each round advances the clock before running the work due by then, and lays out last to
// pick up what that work changed. `uiClock` must be the clock set on the run loop, or no time
// passes there.
void Run(ControllerScreen& screen, base::ManualClock& uiClock, double seconds)
{
    for (double t = 0; t < seconds; t += 1.0 / 30) {
        uiClock.Advance(base::TimeSpan::FromSeconds(1.0 / 30));
        RunLoop::main().runDueWork();
        screen.window->layoutIfNeeded();
    }
}

// Draws the window as it stands, with no layout or run loop step of its own, so call Run first.
void Write(ControllerScreen& screen, double scale, const std::filesystem::path& path)
{
    render::Renderer renderer(screen.window->bounds().size, scale);
    renderer.render(*screen.window);
    renderer.writePng(path.string());
    std::cout << path.string() << "\n";
}

} // namespace

void WriteGuideScreens(const std::filesystem::path& folder, double scale)
{
    std::filesystem::create_directories(folder);
    // Prime time on the gallery's day.
    auto clock = std::make_shared<base::ManualClock>();
    // 20 * 60 + 25 minutes after local midnight is 20:25 on a day without a clock change. Nothing
    // advances this clock afterwards, so the present programme is the same in all the pictures.
    clock->Set(clock->UtcNow().LocalMidnightUtc() + base::TimeSpan::FromMinutes(20 * 60 + 25));
    base::SetDefaultClockForTesting(clock);
    auto uiClock = std::make_shared<base::ManualClock>();
    RunLoop::main().setClock(uiClock);
    auto texts = app::CreateTextService();
    auto provider = di::ServiceCollection().Build();

    struct Kind {
        const char* name;
        Size size;
        UserInterfaceIdiom idiom;
    };
    for (const auto& kind : {Kind{"phone", {390, 844}, UserInterfaceIdiom::Phone},
                             Kind{"tablet", {1180, 820}, UserInterfaceIdiom::Pad}}) {
        auto screen = MakeScreen(std::string("guide-") + kind.name, kind.size, kind.idiom);
        auto store = std::make_shared<device::EventStore>(folder / "guide-calendar.ics");
        auto vm = GuideViewModel(*provider, clock);
        channels::GuideScreenServices services(clock);
        services.Texts = texts;
        services.Events = store;
        auto guide = std::make_shared<channels::EPGGridViewController>(vm, services);
        auto navigation =
            std::make_shared<NavigationController>(std::make_shared<GuideHost>(guide));
        // The bar takes the palette's look from the bars' shared appearance, as in the
        // application.
        screen.host->setRootViewController(navigation);
        Run(screen, *uiClock, 1.5);
        Write(screen, scale, folder / (screen.name + ".png"));

        // The action sheet of the programme after the present one on the second channel.
        DialogService dialogs(*screen.host, *screen.window);
        // The service takes a shared pointer but `dialogs` lives on the stack, so the deleter does
        // nothing. `dialogs` is declared first and so is destroyed after `actions`.
        channels::ProgrammeActionsService actions(
            std::make_shared<NoDownloads>(),
            std::shared_ptr<mvvm::IDialogService>(&dialogs, [](mvvm::IDialogService*) {}), texts,
            nullptr);
        std::shared_ptr<viewmodels::ProgrammeItemViewModel> next;
        // The items are in order of start, so the first one after the clock's time is the next
        // programme. At 20:25 City One is in The Quiz Hour (20:00 to 21:00), so this finds Local
        // Matters at 21:00.
        for (const auto& item : vm->ProgrammeRows()[1]->Programmes())
            if (item->Programme()->Start > clock->UtcNow()) {
                next = item;
                break;
            }
        async::SyncWait(actions.ShowProgrammeActions({next, nullptr, nullptr, nullptr}));
        Run(screen, *uiClock, 1);
        screen.name = std::string("guide-actions-") + kind.name;
        Write(screen, scale, folder / (screen.name + ".png"));
        // The sheet has to go before the reminder opens in the same window.
        screen.host->rootViewController()->dismissViewController(false);
        Run(screen, *uiClock, 0.5);

        // The reminder the calendar option opens.
        guide->AddToCalendar(next);
        Run(screen, *uiClock, 1);
        screen.name = std::string("guide-reminder-") + kind.name;
        Write(screen, scale, folder / (screen.name + ".png"));
    }
    // Undoes both replacements, so code that runs later does not see the halted evening.
    RunLoop::main().setClock(nullptr);
    base::SetDefaultClockForTesting(nullptr);
}

} // namespace tavlo::gallery
