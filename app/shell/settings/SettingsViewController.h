#pragma once

#include "app/shell/screens/BoundViewController.h"
#include "app/shell/screens/GuardedHandler.h"
#include "app/shell/screens/ListScreenLayout.h"
#include "app/shell/settings/SettingTableViewCell.h"
#include "platform/ui/lists/TableView.h"
#include "ui/kit/lists/LoadableEntityTableViewSource.h"

#include <any>
#include <memory>
#include <type_traits>

namespace tavlo::shell {

// What the settings list reads of its view model and rows. This default reads members of
// these names; a view model that names them otherwise gets a specialisation.
template <typename TViewModel> struct SettingsListAccess {
    static auto& Rows(TViewModel& viewModel) { return viewModel.Rows(); }
    static std::shared_ptr<mvvm::ICommand> SelectCommand(TViewModel& viewModel)
    {
        return viewModel.SelectRowCommand();
    }
    template <typename TRow> static std::string Icon(const TRow& row) { return row.ImageName(); }
    template <typename TRow> static std::string Title(const TRow& row) { return row.Title(); }
    template <typename TRow> static std::string Description(const TRow& row)
    {
        return row.Subtitle();
    }
};

// The entry of the settings: one row per setting page, each with an icon, a title and a
// description; a tapped row runs the view model's command, which opens that page. A failing
// command is logged and never ends the application. Main thread only.
template <typename TViewModel, typename TAccess = SettingsListAccess<TViewModel>>
class SettingsViewController : public BoundViewController<TViewModel> {
public:
    static constexpr const char* kTitleKey = "SettingsTitle";
    using Collection =
        std::remove_reference_t<decltype(TAccess::Rows(std::declval<TViewModel&>()))>;
    using Row = std::decay_t<decltype(std::declval<Collection&>()[0])>;
    using Source = kit::LoadableEntityTableViewSource<Row>;

    using BoundViewController<TViewModel>::BoundViewController;

    ui::TableView& Table() const { return *table_; }

    void loadView() override
    {
        ui::ViewController::loadView();
        if (auto title = this->Services().Text(kTitleKey))
            this->setTitle(*title);
        const auto palette = this->Services().Palette();
        if (palette)
            this->view().setBackgroundColor(palette->BackgroundColor);
        table_ = MakeSelfSizingTable();
        table_->template registerCell<SettingTableViewCell>(SettingTableViewCell::kReuseIdentifier);
        source_ = std::make_shared<Source>(
            *table_, TAccess::Rows(*this->ViewModel()), SettingTableViewCell::kReuseIdentifier,
            [palette](ui::TableViewCell& cell, const Row& row, ui::IndexPath) {
                if (auto* setting = dynamic_cast<SettingTableViewCell*>(&cell); setting && row)
                    setting->Configure(TAccess::Icon(*row), TAccess::Title(*row),
                                       TAccess::Description(*row), palette);
            },
            this->Services().Texts());
        source_->onSelect = [this](const Row& row, ui::IndexPath indexPath) {
            RunGuarded(this->ViewModel()->Logger(), "Opening a setting failed", [&] {
                auto command = TAccess::SelectCommand(*this->ViewModel());
                const std::any parameter(row);
                if (command && command->CanExecute(parameter))
                    command->Execute(parameter);
            });
            table_->deselectRow(indexPath, true);
        };
        Source::Attach(*table_, source_);
        this->view().addSubview(table_);
    }

    void viewDidLoad() override
    {
        ui::ViewController::viewDidLoad();
        PinToEdges(*table_, this->view());
    }

private:
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<Source> source_;
};

} // namespace tavlo::shell
