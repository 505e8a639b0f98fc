#pragma once

#include "app/catalogue/downloads/DownloadListBindings.h"
#include "app/catalogue/downloads/ProgrammeDownloadTableViewSource.h"
#include "app/catalogue/library/LibraryStyle.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/lists/TableView.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace tavlo::catalogue {

// The downloaded programmes, the second tab of the downloads screen: a table in four sections
// by download state; a tap runs the view model's selection command, a swipe its delete command,
// and the view model can ask to share downloaded files. Main thread only.
class ProgrammeDownloadsViewController : public ui::ViewController {
public:
    using Item = ProgrammeDownloadTableViewSource::Item;
    using Bindings = DownloadListBindings<Item>;
    using SharePresenter = std::function<void(const std::filesystem::path& path, ui::View* anchor)>;

    static constexpr const char* kTabTitleKey = "DownloadsProgrammesTab";

    ProgrammeDownloadsViewController(Bindings bindings, LibraryStyle style);

    void loadView() override;
    void viewDidLoad() override;

    void SetSharePresenter(SharePresenter presenter) { sharePresenter_ = std::move(presenter); }
    void Share(const std::vector<Item>& items);

    ui::TableView& Table() { return *table_; }
    ProgrammeDownloadTableViewSource& Source() { return *source_; }

private:
    Bindings bindings_;
    LibraryStyle style_;
    SharePresenter sharePresenter_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ProgrammeDownloadTableViewSource> source_;
    base::Subscription shareRequest_;
};

} // namespace tavlo::catalogue
