/*
 * Declares a shared poster grid for search results and two thin subclasses that add the kind
 * number they report through SearchChild. The base holds the model, the services and the views,
 * and serves as the collection's data source and delegate. Its views exist once loadView has run,
 * and the accessor and sizing code depend on that.
 */
#pragma once

#include "app/catalogue/search/SearchResultSections.h"
#include "app/catalogue/search/SearchResultsModel.h"
#include "app/shell/settingsforms/FormServices.h"
#include "platform/base/Subscription.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewDataSource.h"
#include "platform/ui/lists/CollectionViewDelegate.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"

#include <memory>

namespace tavlo::catalogue {

// The films or series found by a search as a poster grid, in sections by group, each under a
// header with the group's title. The two result kinds differ only in the kind they declare.
class PosterSearchViewController : public ui::ViewController,
                                   public SearchChild,
                                   public ui::CollectionViewDataSource,
                                   public ui::CollectionViewDelegate {
public:
    // Marks the title label inside a header, so that a reused header's label can be found again;
    // creation and lookup must use the same tag.
    static constexpr int kHeaderLabelTag = 666;
    // Goes into the flow layout's header size. The title label spans this full height, with insets
    // at the sides only.
    static constexpr double kHeaderHeight = 44;
    static constexpr const char* kPosterIdentifier = "SearchPoster";
    static constexpr const char* kHeaderIdentifier = "SearchHeader";

    void loadView() override;
    void viewDidLoad() override;
    void viewWillTransitionToSize(ui::Size size) override;

    ui::CollectionView& Collection() { return *collection_; }
    // Null means no result at that position; callers check before using it.
    std::shared_ptr<SearchResultItem> ResultAt(ui::IndexPath indexPath) const;

    int numberOfSections(ui::CollectionView& view) override;
    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view,
                                                        ui::IndexPath indexPath) override;
    std::shared_ptr<ui::CollectionReusableView>
    viewForSupplementaryElement(ui::CollectionView& view, const std::string& kind,
                                ui::IndexPath indexPath) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath indexPath) override;

protected:
    // Protected, so the grid is created through a subclass that states its kind.
    PosterSearchViewController(SearchResultsModel model, shell::FormServices services);

private:
    // Writes to layout_, so loadView must have run. It takes the width as an argument to serve
    // both the current bounds and a size still to come.
    void UpdateItemSize(double width);

    SearchResultsModel model_;
    shell::FormServices services_;
    // The same object the collection view was built with; changing its item size here and
    // invalidating it rearranges the grid.
    std::shared_ptr<ui::CollectionViewFlowLayout> layout_;
    std::shared_ptr<ui::CollectionView> collection_;
    // Last member, hence destroyed first, ahead of the collection its handler reloads.
    base::Subscription resultsChanged_;
};

// Films found by a search.
class VodSearchViewController : public PosterSearchViewController {
public:
    // Must stay distinct from the series' 4 and the live list's 2.
    static constexpr int kChildKind = 3;
    VodSearchViewController(SearchResultsModel model, shell::FormServices services)
        : PosterSearchViewController(std::move(model), std::move(services))
    {}
    // Each subclass returns its own constant; the name kChildKind is not virtual, so code holding
    // a SearchChild has to ask through this method.
    int ChildKind() const override { return kChildKind; }
};

// Series found by a search.
class TvSerieSearchViewController : public PosterSearchViewController {
public:
    static constexpr int kChildKind = 4;
    TvSerieSearchViewController(SearchResultsModel model, shell::FormServices services)
        : PosterSearchViewController(std::move(model), std::move(services))
    {}
    int ChildKind() const override { return kChildKind; }
};

} // namespace tavlo::catalogue
