/*
 * Shows the reload intervals as a checkmark list kept in step with the view model. loadView builds
 * the table and wires its source; viewDidLoad adds the constraints, subscribes to changes and
 * loads the rows. A tap goes through the source to the view model, and the checkmark is read back
 * from there rather than stored here.
 */
#include "app/catalogue/playlists/PlaylistAutoReloadingSettingsViewController.h"

#include "core/viewmodels/screens/FormTextKeys.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"

namespace tavlo::catalogue {

namespace text = viewmodels::form_text;

PlaylistAutoReloadingSettingsViewController::PlaylistAutoReloadingSettingsViewController(
    std::shared_ptr<viewmodels::PlaylistReloadSettingsViewModel> vm, shell::FormServices services)
    : vm_(std::move(vm)), services_(std::move(services))
{}

std::string PlaylistAutoReloadingSettingsViewController::IntervalText(Interval interval) const
{
    switch (interval) {
    case Interval::Daily:
        return services_.Text(text::kRefreshIntervalOneDay, "Every day");
    case Interval::TwiceADay:
        return services_.Text(text::kRefreshIntervalTwelveHours, "Every 12 hours");
    case Interval::EveryThreeDays:
        return services_.Text(text::kRefreshIntervalThreeDays, "Every 3 days");
    case Interval::Weekly:
        return services_.Text(text::kRefreshIntervalOneWeek, "Every week");
    case Interval::Monthly:
        return services_.Text(text::kRefreshIntervalThirtyDays, "Every 30 days");
    }
    // An interval without a case shows its bare number, so its row still has a text.
    return std::to_string(int(interval));
}

void PlaylistAutoReloadingSettingsViewController::loadView()
{
    auto root = std::make_shared<ui::View>();
    root->setBackgroundColor(services_.palette ? services_.palette->BackgroundColor
                                               : ui::Color::systemBackground());
    setView(root);
    // Both bar buttons run the view model's own commands, so closing and saving are decided there.
    buttons_ =
        shell::FormBarButtons::Install(navigationItem(), vm_->CloseCommand(), vm_->SaveCommand());
    setTitle(services_.Text("AutoReloadTitle", "Automatic Reload"));
    table_ = std::make_shared<ui::TableView>();
    table_->setTranslatesAutoresizingMaskIntoConstraints(false);
    table_->setBackgroundColor(ui::Color::clear());
    source_ = CheckmarkTableSource<Interval>::Attach(*table_);
    // The rows are the view model's intervals as they are when the screen loads.
    const auto intervals = vm_->Intervals()->Items();
    // The closure holds its own copy, so row numbers keep naming the same intervals if the view
    // model's list changes later.
    source_->items = [intervals] { return intervals; };
    source_->title = [this](const Interval& interval) { return IntervalText(interval); };
    // Asked again for each row the table builds, so a reload is enough to move the checkmark.
    source_->isChecked = [this](const Interval& interval) {
        return vm_->CurrentInterval() == interval;
    };
    source_->onTap = [this](const Interval& interval) { vm_->SetInterval(interval); };
    source_->textColor = services_.palette ? services_.palette->TextColor : ui::Color::label();
    // Without a palette checkColor stays unset, and the checkmark takes the text colour.
    if (services_.palette)
        source_->checkColor = services_.palette->TintColor;
    root->addSubview(table_);
}

void PlaylistAutoReloadingSettingsViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    auto& guide = view().layoutMarginsGuide();
    // The table was added to the root in loadView; constraints between two views need a common
    // ancestor before they are activated.
    ui::LayoutConstraint::activate({
        table_->topAnchor().constraintEqualTo(guide.topAnchor()),
        table_->leadingAnchor().constraintEqualTo(guide.leadingAnchor()),
        table_->trailingAnchor().constraintEqualTo(guide.trailingAnchor()),
        table_->bottomAnchor().constraintEqualTo(guide.bottomAnchor()),
    });
    // A choice made elsewhere (the interval picker) moves the checkmark too.
    currentChanged_ = vm_->PropertyChanged().Subscribe([this](const std::string& name) {
        // An empty name is treated as a change that may include the interval, so it reloads as
        // well.
        if (name.empty() || name == "CurrentInterval")
            source_->Reload();
    });
    source_->Reload();
}

} // namespace tavlo::catalogue
