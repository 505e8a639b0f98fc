/*
 * Connects the search view models to the search screens. Small functions translate a view model
 * into the plain model a controller binds, and the registered factory puts the container and its
 * three result screens together. Results flow one way: when the view model's collection changes,
 * the rows are built anew and replace the old ones. The subscription behind this lives in the
 * model's Source, so a result model must keep that member for its rows to stay current.
 */
#include "app/catalogue/SearchScreens.h"

#include "app/catalogue/search/LiveSearchViewController.h"
#include "app/catalogue/search/PosterSearchViewController.h"
#include "app/catalogue/search/SearchParentViewController.h"

namespace tavlo::catalogue {

namespace {

// Builds the row for one result, which must not be null. The row keeps the result itself in Item,
// so a command can be run with the original and not with the copied texts.
std::shared_ptr<SearchResultItem> RowOf(const viewmodels::SearchResultsViewModel::Result& result)
{
    auto row = std::make_shared<SearchResultItem>();
    row->Title = result->Title();
    row->Subtitle = result->PlaylistName;
    row->Group = SearchResultGroup{result->GroupId, result->GroupTitle};
    row->Item = result;
    return row;
}

// Mirrors the view model's results into the screen's rows, each time they change.
struct ResultForwarding {
    // Members are destroyed in reverse order, so the subscription goes before this reference to
    // the view model.
    std::shared_ptr<viewmodels::SearchResultsViewModel> ViewModel;
    base::Subscription Changed;
};

} // namespace

SearchContainerModel SearchContainerModelOf(std::shared_ptr<viewmodels::SearchViewModel> search)
{
    SearchContainerModel model;
    model.Sender = search.get();
    model.ChooserItems = search->ChooserItems();
    model.Messenger = search->Messenger();
    model.ToggleChooserCommand = search->ToggleChooserCommand();
    model.ChooserToggleRequested = search->ChooserToggleRequested();
    // The move comes last because the lines above still read from search. Source then holds the
    // view model that the plain Sender pointer refers to.
    model.Source = std::move(search);
    return model;
}

SearchResultsModel SearchResultsModelOf(std::shared_ptr<viewmodels::SearchResultsViewModel> results)
{
    SearchResultsModel model;
    model.OpenCommand = results->OpenCommand();
    auto forwarding = std::make_shared<ResultForwarding>();
    forwarding->ViewModel = results;
    // Held weakly so that the handler does not keep the rows alive after their screen has dropped
    // them. In that case a change is ignored.
    std::weak_ptr<mvvm::ObservableCollection<std::shared_ptr<SearchResultItem>>> rows =
        model.Results;
    const auto source = results->Results();
    auto copy = [rows, source] {
        auto target = rows.lock();
        if (!target)
            return;
        std::vector<std::shared_ptr<SearchResultItem>> items;
        items.reserve(source->Count());
        // Empty results are skipped, so there can be fewer rows than results: five results with
        // one null give four rows.
        for (const auto& result : source->Items())
            if (result)
                items.push_back(RowOf(result));
        // The whole list is replaced, and the row objects are new after each change, so a row
        // pointer kept from before no longer belongs to the list.
        target->Clear();
        target->AddRange(std::move(items));
    };
    forwarding->Changed = source->CollectionChanged().Subscribe([copy](const auto&) { copy(); });
    // The subscription reports only later changes, so results that are already there need this
    // first copy.
    copy();
    model.Source = std::move(forwarding);
    return model;
}

void RegisterSearchScreens(ui::ViewControllerRegistry& registry, shell::FormServices services,
                           std::shared_ptr<di::ServiceProvider> provider)
{
    ui::PresentationAttribute pushed;
    pushed.kind = ui::PresentationKind::Push;
    registry.registerView<viewmodels::SearchViewModel>(
        [services, provider](
            const std::shared_ptr<mvvm::ViewModel>& vm) -> std::shared_ptr<ui::ViewController> {
            auto search = std::dynamic_pointer_cast<viewmodels::SearchViewModel>(vm);
            // Without a provider the result view models cannot be resolved, so no screen is built
            // at all.
            if (!search || !provider)
                return nullptr;
            // The parent receives the children in this order: live, films, series.
            std::vector<std::shared_ptr<ui::ViewController>> children{
                std::make_shared<LiveSearchViewController>(
                    SearchResultsModelOf(provider->Resolve<viewmodels::LiveSearchViewModel>()),
                    services),
                std::make_shared<VodSearchViewController>(
                    SearchResultsModelOf(provider->Resolve<viewmodels::FilmSearchViewModel>()),
                    services),
                std::make_shared<TvSerieSearchViewController>(
                    SearchResultsModelOf(provider->Resolve<viewmodels::SeriesSearchViewModel>()),
                    services),
            };
            return std::make_shared<SearchParentViewController>(
                SearchContainerModelOf(std::move(search)), services, std::move(children));
        },
        pushed);
}

} // namespace tavlo::catalogue
