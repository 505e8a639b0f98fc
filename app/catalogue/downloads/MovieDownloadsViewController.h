#pragma once

#include "app/catalogue/downloads/DownloadListBindings.h"
#include "app/catalogue/downloads/MovieDownloadsCollectionViewSource.h"
#include "app/catalogue/library/LibraryStyle.h"
#include "platform/mvvm/BindingSet.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/Toolbar.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/lists/CollectionView.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>

namespace tavlo::catalogue {

// The downloaded films, the first tab of the downloads screen: a poster grid by download
// state with an edit mode. While the tab shows, its edit button sits on the tab screen's
// navigation bar; while editing, a toolbar with the three actions covers the tab bar. The
// toolbar lives in the tab screen's view only while this tab shows, and never outlives the
// screen. Main thread only.
class MovieDownloadsViewController : public ui::ViewController {
public:
    using Item = MovieDownloadsCollectionViewSource::Item;
    using Bindings = DownloadListBindings<Item>;
    // Presents the share sheet for `path` anchored on `anchor`; replaceable for tests.
    using SharePresenter = std::function<void(const std::filesystem::path& path, ui::View* anchor)>;

    static constexpr const char* kTabTitleKey = "DownloadsFilmsTab";
    static constexpr const char* kEditTitleKey = "DownloadsEdit";
    static constexpr const char* kDoneTitleKey = "DownloadsDone";

    MovieDownloadsViewController(Bindings bindings, LibraryStyle style);
    ~MovieDownloadsViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewWillTransitionToSize(ui::Size size) override;

    void SetSharePresenter(SharePresenter presenter) { sharePresenter_ = std::move(presenter); }

    // The edit button's tap: flips edit mode in the grid and the view model.
    void ToggleEditing();
    // The view model's share request: the stored files of `items`, if any, to the share sheet.
    void Share(const std::vector<Item>& items);

    ui::CollectionView& Collection() { return *collection_; }
    MovieDownloadsCollectionViewSource& Source() { return *source_; }
    ui::Toolbar& EditToolbar() { return *toolbar_; }
    ui::BarButtonItem& EditButton() { return *editButton_; }
    const std::array<std::shared_ptr<ui::BarButtonItem>, 3>& ToolbarButtons() const
    {
        return toolbarButtons_;
    }

private:
    void AttachToolbar();
    void DetachToolbar();
    void ShowEditing(bool editing);

    Bindings bindings_;
    LibraryStyle style_;
    SharePresenter sharePresenter_;
    std::shared_ptr<ui::CollectionView> collection_;
    std::shared_ptr<MovieDownloadsCollectionViewSource> source_;
    std::shared_ptr<ui::Toolbar> toolbar_;
    std::array<std::shared_ptr<ui::BarButtonItem>, 3> toolbarButtons_;
    std::shared_ptr<ui::BarButtonItem> editButton_;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> toolbarConstraints_;
    std::unique_ptr<mvvm::BindingSet> bindingSet_;
    base::Subscription shareRequest_;
};

} // namespace tavlo::catalogue
