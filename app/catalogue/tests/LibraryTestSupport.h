/*
 * Shared ground for tests that put a library screen in a window and look at the result. SetUp
 * opens a phone-sized window with a root host, Show puts a controller into it and lays it out, and
 * Open swaps in another size or device kind. Film and Programme build list items over fakes, both
 * taking their download records from Download. The host is built on the window, so it is released
 * first wherever the two are replaced or torn down.
 */
#pragma once

#include "LibraryFakes.h"
#include "core/models/ChannelModelFields.h"
#include "core/models/DownloadModelFields.h"
#include "core/viewmodels/items/ItemObserver.h"
#include "core/viewmodels/items/ProgressItemViewModel.h"
#include "core/viewmodels/stores/IChannelModelStore.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/mvvm/Command.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/WindowRootHost.h"
#include "platform/ui/tests/UiTestSupport.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace tavlo::catalogue::testing {

// Records what a command was run with.
class RecordingCommand : public mvvm::ICommand {
public:
    // One entry per run, in order; a run without a parameter leaves an empty std::any, so the size
    // counts runs.
    std::vector<std::any> Runs;
    bool CanExecute(const std::any& = {}) const override { return true; }
    void Execute(const std::any& parameter = {}) override { Runs.push_back(parameter); }
};

// A window of a device kind with a root host, and items made as the lists make them.
class LibraryScreenTest : public ui::testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        Open({390, 844}, ui::UserInterfaceIdiom::Phone);
    }
    void TearDown() override
    {
        host.reset();
        window.reset();
        UiTest::TearDown();
    }
    void Open(ui::Size size, ui::UserInterfaceIdiom idiom)
    {
        // The old host refers to the old window, which the next assignment may destroy, so it has
        // to go first.
        host.reset();
        window = std::make_shared<ui::Window>(ui::Rect{{0, 0}, size});
        host = std::make_unique<ui::WindowRootHost>(*window, idiom);
    }
    void Show(std::shared_ptr<ui::ViewController> controller)
    {
        host->setRootViewController(std::move(controller));
        Settle();
    }
    void Settle()
    {
        window->layoutIfNeeded();
        // The second pass picks up layout that the first pass itself asked for.
        window->layoutIfNeeded();
    }

    // Without a state the item has a channel model but no download record.
    std::shared_ptr<viewmodels::ProgressItemViewModel>
    Film(const std::string& name, std::optional<std::int32_t> state = {}, std::string filePath = {})
    {
        auto item = std::make_shared<viewmodels::ProgressItemViewModel>(
            std::make_shared<fakes::NoPictures>(), std::make_shared<fakes::EchoStore>(),
            std::make_shared<fakes::NoTransfers>(), std::make_shared<fakes::NoDownloads>(),
            std::make_shared<fakes::NoLinks>(), logs);
        auto model = std::make_shared<models::ChannelModel>();
        model->Id = base::Guid::NewGuid();
        models::Name(*model) = name;
        models::StreamAddress(*model) = "http://films.test/" + name + ".mp4";
        item->SetModel(model);
        // This tests whether a state was given, not its value: state 0 still gets a download
        // record.
        if (state)
            item->SetItem(Download(*state, std::move(filePath)));
        return item;
    }

    // The title goes to the download and, behind "Channel ", to the channel's name. Without a
    // state the observer is created with a null download.
    std::shared_ptr<viewmodels::ItemObserver> Programme(const std::string& title,
                                                        std::optional<std::int32_t> state,
                                                        std::string filePath = {})
    {
        auto model = std::make_shared<models::ChannelModel>();
        models::Name(*model) = "Channel " + title;
        std::shared_ptr<models::DownloadModel> download;
        if (state) {
            download = Download(*state, std::move(filePath));
            models::Title(*download) = title;
        }
        return viewmodels::ItemObserver::Create(model, std::any(), download,
                                                std::make_shared<fakes::FixedPictureBase>(),
                                                std::make_shared<fakes::NoTransfers>());
    }

    static std::shared_ptr<models::DownloadModel> Download(std::int32_t state, std::string filePath)
    {
        auto download = std::make_shared<models::DownloadModel>();
        download->State = state;
        // An empty path leaves the field as a new model has it, which stands for a download with
        // no stored file.
        if (!filePath.empty())
            models::FilePath(*download) = std::move(filePath);
        return download;
    }

    std::shared_ptr<base::RecordingLoggerFactory> logs =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<ui::Window> window;
    // Declared after the window so that it is also destroyed before it.
    std::unique_ptr<ui::WindowRootHost> host;
};

} // namespace tavlo::catalogue::testing
