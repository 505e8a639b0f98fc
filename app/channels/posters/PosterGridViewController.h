#pragma once

#include "app/channels/EdgeConstraints.h"
#include "app/channels/posters/BaseSearchChannelsViewController.h"
#include "app/channels/posters/PosterCollectionView.h"
#include "app/channels/posters/VodChannelCollectionVerticalLayout.h"
#include "app/channels/posters/VodChannelCollectionViewCell.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/lists/CollectionView.h"
#include "ui/kit/lists/LoadableEntityCollectionViewSource.h"

#include <memory>

namespace tavlo::channels {

// A searchable grid of film or series posters. Tapping a poster runs the view model's
// `ItemSelectedCommand()`, a long press its `ItemOptionsCommand()`; its `Items()` are shared
// items that ReadPoster reads. Only the visible cells exist and load artwork. Main thread only.
template <typename TViewModel>
class PosterGridViewController : public BaseSearchChannelsViewController<TViewModel> {
public:
    using Item = ListItemOf<TViewModel>;
    using Source = kit::LoadableEntityCollectionViewSource<Item>;

    using BaseSearchChannelsViewController<TViewModel>::BaseSearchChannelsViewController;

    void loadView() override
    {
        ui::ViewController::loadView();
        layout_ = std::make_shared<VodChannelCollectionVerticalLayout>();
        collection_ = MakePosterCollectionView(layout_);
        if (const auto& viewModel = this->ViewModel()) {
            source_ = Source::Attach(
                *collection_,
                std::make_shared<Source>(
                    *collection_, viewModel->Items(),
                    VodChannelCollectionViewCell::kReuseIdentifier,
                    [](ui::CollectionViewCell& cell, const Item& item, ui::IndexPath) {
                        if (auto* poster = dynamic_cast<VodChannelCollectionViewCell*>(&cell))
                            poster->SetItem(item);
                    },
                    ChannelScreenServices::Current().Texts));
        }
        this->view().addSubview(collection_);
        UpdateLayoutEnvironment();
    }

    void viewWillTransitionToSize(ui::Size size) override
    {
        BaseSearchChannelsViewController<TViewModel>::viewWillTransitionToSize(size);
        if (!layout_)
            return;
        UpdateLayoutEnvironment(ui::OrientationForSize(size));
        layout_->invalidateLayout();
    }

    void traitCollectionDidChange(const ui::TraitCollection& previous) override
    {
        BaseSearchChannelsViewController<TViewModel>::traitCollectionDidChange(previous);
        // Called with the environment also before the view exists.
        if (!layout_)
            return;
        UpdateLayoutEnvironment();
        layout_->invalidateLayout();
    }

    // The tab bar controller's navigation item when the grid is one of its tabs, else its own.
    ui::NavigationItem* SearchNavigationItem() override
    {
        if (auto* tabs = this->tabBarController())
            return &tabs->navigationItem();
        return &this->navigationItem();
    }

    ui::CollectionView& CollectionView() const { return *collection_; }
    VodChannelCollectionVerticalLayout& Layout() const { return *layout_; }
    const std::shared_ptr<Source>& CollectionSource() const { return source_; }

protected:
    void CreateBindings() override
    {
        const auto& viewModel = this->ViewModel();
        if (!viewModel || !source_)
            return;
        std::shared_ptr<mvvm::ICommand> open = viewModel->ItemSelectedCommand();
        source_->onSelect = [open](const Item& item, ui::IndexPath) {
            kit::ExecuteIfPossible(open, std::any(item));
        };
        source_->LongPressCommand = viewModel->ItemOptionsCommand();
    }

    void CreateConstraints() override { PinEdges(*collection_, this->view()); }

private:
    void UpdateLayoutEnvironment(std::optional<ui::InterfaceOrientation> orientation = {})
    {
        layout_->SetEnvironment(this->traitCollection().userInterfaceIdiom,
                                orientation ? orientation : this->interfaceOrientation());
    }

    std::shared_ptr<VodChannelCollectionVerticalLayout> layout_;
    std::shared_ptr<ui::CollectionView> collection_;
    std::shared_ptr<Source> source_;
};

// The film grid and the series grid: the same screen over their own view models.
template <typename TViewModel>
using VodChannelsViewController = PosterGridViewController<TViewModel>;
template <typename TViewModel>
using TvSerieChannelsViewController = PosterGridViewController<TViewModel>;

} // namespace tavlo::channels
