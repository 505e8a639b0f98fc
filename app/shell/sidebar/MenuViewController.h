#pragma once

#include "app/shell/sidebar/BaseSidebarViewController.h"
#include "app/shell/sidebar/MenuTableViewSource.h"
#include "core/app/GuideLayoutMetrics.h"
#include "platform/base/Subscription.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/lists/TableView.h"

#include <algorithm>
#include <memory>

namespace tavlo::shell {

// The side menu: the view model's entries in groups, at the bottom of the menu on phones and
// centred on tablets. The list unfolds the first time the menu opens; afterwards its height
// follows the entries as they come and go (the downloads entry follows its switch), so every
// entry stays in view. TMenuViewModel offers `EntryList()` (IconMenuEntry pointers) and
// `SelectEntryCommand()`. Main thread only.
template <typename TMenuViewModel>
class MenuViewController : public BaseSidebarViewController<TMenuViewModel> {
public:
    static constexpr double kUnfoldDuration = 0.333;

    using BaseSidebarViewController<TMenuViewModel>::BaseSidebarViewController;

    ui::TableView& Table() const { return *table_; }
    MenuTableViewSource& Source() const { return *source_; }
    ui::LayoutConstraint& TableHeightConstraint() const { return *heightConstraint_; }

    void loadView() override
    {
        ui::ViewController::loadView();
        table_ = std::make_shared<ui::TableView>();
        table_->setTranslatesAutoresizingMaskIntoConstraints(false);
        table_->rowHeight = app::GuideLayoutMetrics::RowHeight();
        table_->setBackgroundColor(ui::Color::clear());
        // The view model owns the entries; the menu only follows their changes.
        auto& entries = const_cast<mvvm::ObservableCollection<MenuTableViewSource::Entry>&>(
            this->ViewModel()->EntryList());
        source_ =
            std::make_shared<MenuTableViewSource>(*table_, entries, this->ViewModel()->Logger());
        entriesChanged_ = entries.CollectionChanged().Subscribe([this](const auto&) { Refold(); });
        source_->Palette = this->Services().Palette();
        table_->setDataSource(source_);
        table_->setDelegate(source_);
        if (source_->Palette) {
            this->view().setBackgroundColor(source_->Palette->LandingBackgroundColor);
            table_->setBackgroundColor(source_->Palette->LandingBackgroundColor);
        }
        this->view().addSubview(table_);
    }

    void viewDidLoad() override
    {
        ui::ViewController::viewDidLoad();
        InstallConstraints();
        source_->SelectionCommand = this->ViewModel()->SelectEntryCommand();
    }

    void MenuWillOpen() override { ExpandMenuList(); }

    // Unfolds the list to all its rows, once.
    void ExpandMenuList()
    {
        if (!heightConstraint_ || heightConstraint_->constant() > 0)
            return;
        ResizeToEntries();
    }

    void traitCollectionDidChange(const ui::TraitCollection& previous) override
    {
        BaseSidebarViewController<TMenuViewModel>::traitCollectionDidChange(previous);
        PlaceVertically();
    }

private:
    // The height of every row and the gaps between the groups.
    double ListHeight() const
    {
        const auto count = this->ViewModel()->EntryList().Count();
        const auto groups = std::max<std::size_t>(source_->MenuGroupedItems().size(), 1);
        return table_->rowHeight * double(count) +
               MenuTableViewSource::kGroupGap * double(groups - 1);
    }

    void ResizeToEntries()
    {
        ui::View::animate(kUnfoldDuration, [this] {
            heightConstraint_->setConstant(ListHeight());
            this->view().layoutIfNeeded();
        });
    }

    // An unfolded list takes the height of its entries after they changed; a folded one waits
    // for the menu's opening.
    void Refold()
    {
        if (heightConstraint_ && heightConstraint_->constant() > 0)
            ResizeToEntries();
    }

    void InstallConstraints()
    {
        auto& root = this->view();
        auto& margins = root.layoutMarginsGuide();
        heightConstraint_ = table_->heightAnchor().constraintEqualToConstant(0);
        bottomConstraint_ = table_->bottomAnchor().constraintEqualTo(margins.bottomAnchor());
        centreConstraint_ = table_->centerYAnchor().constraintEqualTo(margins.centerYAnchor());
        ui::LayoutConstraint::activate({
            heightConstraint_,
            table_->trailingAnchor().constraintEqualTo(root.trailingAnchor()),
            table_->leadingAnchor().constraintEqualTo(root.leadingAnchor()),
        });
        PlaceVertically();
    }

    // On tablets the entries are centred in the menu, on phones they sit at its bottom. The
    // device kind is known once the screen is placed, which may come after its view loaded.
    void PlaceVertically()
    {
        if (!bottomConstraint_)
            return;
        const bool tablet =
            this->traitCollection().userInterfaceIdiom == ui::UserInterfaceIdiom::Pad;
        ui::LayoutConstraint::deactivate({tablet ? bottomConstraint_ : centreConstraint_});
        ui::LayoutConstraint::activate({tablet ? centreConstraint_ : bottomConstraint_});
    }

    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<MenuTableViewSource> source_;
    std::shared_ptr<ui::LayoutConstraint> heightConstraint_;
    std::shared_ptr<ui::LayoutConstraint> bottomConstraint_;
    std::shared_ptr<ui::LayoutConstraint> centreConstraint_;
    base::Subscription entriesChanged_;
};

} // namespace tavlo::shell
