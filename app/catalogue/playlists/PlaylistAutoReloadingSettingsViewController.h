#pragma once

#include "app/catalogue/playlists/CheckmarkTableSource.h"
#include "app/shell/settingsforms/FormBarButtons.h"
#include "app/shell/settingsforms/FormServices.h"
#include "core/viewmodels/content/PlaylistReloadSettingsViewModel.h"
#include "platform/base/Subscription.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>

namespace tavlo::catalogue {

// How often a playlist reloads on its own: one row per interval, a checkmark on the current one.
// A tap makes that interval current in the view model; Done stores it. Main thread only.
class PlaylistAutoReloadingSettingsViewController : public ui::ViewController {
public:
    using Interval = viewmodels::PlaylistReloadSettingsViewModel::Interval;

    PlaylistAutoReloadingSettingsViewController(
        std::shared_ptr<viewmodels::PlaylistReloadSettingsViewModel> vm,
        shell::FormServices services);

    std::string IntervalText(Interval interval) const;

    void loadView() override;
    void viewDidLoad() override;

    ui::TableView& Table() { return *table_; }
    CheckmarkTableSource<Interval>& Source() { return *source_; }
    const shell::FormBarButtons& BarButtons() const { return buttons_; }

private:
    std::shared_ptr<viewmodels::PlaylistReloadSettingsViewModel> vm_;
    shell::FormServices services_;
    shell::FormBarButtons buttons_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<CheckmarkTableSource<Interval>> source_;
    base::Subscription currentChanged_;
};

} // namespace tavlo::catalogue
