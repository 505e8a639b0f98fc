#pragma once

#include "app/shell/screens/BoundViewController.h"
#include "app/shell/screens/GuardedHandler.h"
#include "app/shell/screens/ListScreenLayout.h"
#include "app/shell/screens/ShellIcons.h"
#include "app/shell/sections/SectionCountText.h"
#include "app/shell/sections/SectionListAccess.h"
#include "app/shell/sections/SectionTableViewCell.h"
#include "platform/ui/lists/TableView.h"
#include "ui/kit/lists/LoadableEntityTableViewSource.h"

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace tavlo::shell {

// A plain list of the sections of one content kind, each with its count; choosing a row opens that
// section. Phones deselect the tapped row, tablets keep it selected beside the opened list. A
// failing open is logged and never ends the application. Each kind's screen supplies its tab's
// title and image. Main thread only.
template <typename TViewModel, typename TAccess = SectionListAccess<TViewModel>>
class BaseSectionsViewController : public BoundViewController<TViewModel> {
public:
    using Access = TAccess;
    using Collection =
        std::remove_reference_t<decltype(Access::Sections(std::declval<TViewModel&>()))>;
    using Item = std::decay_t<decltype(std::declval<Collection&>()[0])>;
    using Source = kit::LoadableEntityTableViewSource<Item>;

    BaseSectionsViewController(std::shared_ptr<TViewModel> viewModel, ScreenServices services,
                               std::string titleKey, std::string iconName, models::ContentKind kind)
        : BoundViewController<TViewModel>(std::move(viewModel), services),
          titleKey_(std::move(titleKey)), iconName_(std::move(iconName)), kind_(kind)
    {
        auto& item = this->tabBarItem();
        item.title = TabTitle().value_or("");
        item.image = ShellIcons::Named(TabIconName(), 26);
        item.selectedImage = ShellIcons::Named(TabSelectedIconName(), 26);
    }

    // The tab's title: the text of the screen's title key, none without a text provider.
    std::optional<std::string> TabTitle() const { return this->Services().Text(titleKey_); }
    const std::string& TabIconName() const { return iconName_; }
    const std::string& TabSelectedIconName() const { return iconName_; }

    ui::TableView& Table() const { return *table_; }
    Source& TableSource() const { return *source_; }

    void loadView() override
    {
        ui::ViewController::loadView();
        const auto palette = this->Services().Palette();
        if (palette)
            this->view().setBackgroundColor(palette->BackgroundColor);
        table_ = MakeSelfSizingTable();
        table_->template registerCell<SectionTableViewCell>(SectionTableViewCell::kReuseIdentifier);
        const auto texts = this->Services().Texts();
        source_ = std::make_shared<Source>(
            *table_, Access::Sections(*this->ViewModel()), SectionTableViewCell::kReuseIdentifier,
            [texts, palette, kind = kind_](ui::TableViewCell& cell, const Item& item,
                                           ui::IndexPath) {
                if (auto* row = dynamic_cast<SectionTableViewCell*>(&cell); row && item)
                    row->Configure(Access::Name(*item),
                                   SectionCountText(kind, Access::Count(*item), texts.get()),
                                   palette);
            },
            texts);
        source_->onSelect = [this](const Item& item, ui::IndexPath indexPath) {
            Open(item);
            if (this->traitCollection().userInterfaceIdiom != ui::UserInterfaceIdiom::Pad)
                table_->deselectRow(indexPath, true);
        };
        Source::Attach(*table_, source_);
        this->view().addSubview(table_);
    }

    void viewDidLoad() override
    {
        ui::ViewController::viewDidLoad();
        InstallConstraints();
        Bind();
    }

protected:
    virtual void InstallConstraints() { PinToEdges(*table_, this->view()); }

    virtual void Bind()
    {
        this->Bindings().template Bind<std::string>(
            std::function<void(const std::string&)>(
                [this](const std::string& title) { this->navigationItem().setTitle(title); }),
            Access::kTitlePath);
    }

    // Runs the view model's open command with `item`; a failure is logged.
    void Open(const Item& item)
    {
        RunGuarded(this->ViewModel()->Logger(), "Opening a section failed", [&] {
            auto command = Access::OpenCommand(*this->ViewModel());
            const std::any parameter(item);
            if (command && command->CanExecute(parameter))
                command->Execute(parameter);
        });
    }

private:
    std::string titleKey_;
    std::string iconName_;
    // What the sections hold, the unit of their counts.
    models::ContentKind kind_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<Source> source_;
};

} // namespace tavlo::shell
