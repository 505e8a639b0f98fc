/*
 * Checks searching and removing on the entry lists screen: which texts may be searched, how hits
 * are spread over the kind lists, and what a failed search or a removal leaves behind. Tests put
 * models and search results into the shared entries_ object, load the screen with InitializeAsync
 * where a search needs existing lists, and then read the recorded calls and the lists.
 */
#include "EntryListsTestFixture.h"

#include "core/viewmodels/lists/SearchEntryListsViewModel.h"

namespace tavlo::viewmodels {
namespace {

using testing::EntryListsTest;
using Dialog = mvvm::RecordingDialogService::Kind;

class SearchEntryListsViewModelTest : public EntryListsTest {
protected:
    std::shared_ptr<SearchEntryListsViewModel> MakeViewModel()
    {
        // entries_ fills two constructor parameters, so loading and searching can be scripted and
        // observed on one object.
        return std::make_shared<SearchEntryListsViewModel>(loggers_, navigation_, entries_,
                                                           entries_, opener_, entryStore_, dialogs_,
                                                           texts_, modelStore_, *provider_, kinds_);
    }
    // The parameter is present even when its text is missing, which keeps that case apart from a
    // plain std::nullopt.
    static std::optional<SearchParameter> Search(std::optional<std::string> text)
    {
        return SearchParameter{std::move(text)};
    }
};

TEST_F(SearchEntryListsViewModelTest, SearchesOnlyLongerTexts)
{
    struct Case {
        std::optional<SearchParameter> parameter;
        bool expected;
    };
    // At least four characters are needed, counted as characters and not bytes: "äöü" takes six
    // bytes in UTF-8 but is refused, "äöüß" passes. Spaces count too, so nothing is trimmed.
    const Case cases[] = {
        {std::nullopt, false},  {Search(std::nullopt), false}, {Search(""), false},
        {Search("a"), false},   {Search("abc"), false},        {Search("abcd"), true},
        {Search("    "), true}, {Search("äöü"), false},        {Search("äöüß"), true},
    };
    auto vm = MakeViewModel();
    for (const auto& c : cases) {
        EXPECT_EQ(SearchEntryListsViewModel::CanSearch(c.parameter), c.expected);
        EXPECT_EQ(vm->SearchCommand()->CanExecuteTyped(c.parameter), c.expected);
    }
}

TEST_F(SearchEntryListsViewModelTest, ResultsReplaceLiveAndKindOneListsOnly)
{
    entries_->AddModel(Model(1, "film-entry"));
    entries_->AddModel(Model(2, "series-entry"));
    auto vm = MakeViewModel();
    Wait(vm->InitializeAsync());
    // Kind 0 goes to the first list and all other hits, even those of kind 2 or without a kind, to
    // the second. The third list keeps what was loaded.
    entries_->SearchResults = {Model(0, "live-hit"), Model(1, "film-hit"),
                               Model(std::nullopt, "other-hit"), Model(2, "series-hit")};
    Wait(vm->SearchCommand()->ExecuteTypedAsync(Search("hits")));
    EXPECT_EQ(entries_->Searches, (std::vector<std::string>{"hits"}));
    ASSERT_EQ(vm->Items().Count(), 1u);
    const auto& lists = *vm->Items()[0];
    EXPECT_EQ(Names(lists.KindZeroList()), (std::vector<std::string>{"live-hit"}));
    EXPECT_EQ(Names(lists.KindOneList()),
              (std::vector<std::string>{"film-hit", "other-hit", "series-hit"}));
    EXPECT_EQ(Names(lists.KindTwoList()), (std::vector<std::string>{"series-entry"}));
}

TEST_F(SearchEntryListsViewModelTest, ASearchOnAnEmptyScreenMakesItsOwnLists)
{
    auto vm = MakeViewModel();
    entries_->SearchResults = {Model(0, "live-hit")};
    // InitializeAsync is skipped on purpose, so the search has to add the single Items element
    // itself.
    Wait(vm->SearchAsync(Search("live"), {}));
    ASSERT_EQ(vm->Items().Count(), 1u);
    EXPECT_EQ(Names(vm->Items()[0]->KindZeroList()), (std::vector<std::string>{"live-hit"}));
    EXPECT_TRUE(vm->Items()[0]->KindOneList().empty());
}

TEST_F(SearchEntryListsViewModelTest, AFailedSearchLeavesTheTwoListsEmpty)
{
    entries_->AddModel(Model(0, "live-entry"));
    entries_->AddModel(Model(2, "series-entry"));
    auto vm = MakeViewModel();
    Wait(vm->InitializeAsync());
    entries_->FailSearch = true;
    // The error reaches the caller, yet "live-entry" is already gone by then, while the kind 2
    // list stays as loaded.
    EXPECT_THROW(Wait(vm->SearchAsync(Search("live"), {})), std::runtime_error);
    ASSERT_EQ(vm->Items().Count(), 1u);
    EXPECT_TRUE(vm->Items()[0]->KindZeroList().empty());
    EXPECT_EQ(vm->Items()[0]->KindTwoList().size(), 1u);
}

TEST_F(SearchEntryListsViewModelTest, RemovesTheItemItselfAndReloads)
{
    auto model = Model(1, "film-entry");
    entries_->AddModel(model);
    auto vm = MakeViewModel();
    Wait(vm->InitializeAsync());
    // Copied out of the list, so it stays usable for both commands even if a reload rebuilds the
    // lists.
    const auto film = vm->Items()[0]->KindOneList()[0];

    Wait(vm->RemoveItemCommand()->ExecuteTypedAsync(film)); // declined
    EXPECT_TRUE(modelStore_->Removed.empty());
    // Taken after the declined attempt, so any growth comes from the confirmed removal.
    const auto requestsBefore = entries_->RecordRequests.size();

    dialogs_->ScriptConfirm(true);
    Wait(vm->RemoveItemCommand()->ExecuteTypedAsync(film));
    // The removal goes to the model store by the model's id and leaves the entry store alone.
    EXPECT_EQ(modelStore_->Removed, (std::vector<base::Guid>{*model.Id}));
    EXPECT_TRUE(entryStore_->Removed.empty());
    EXPECT_GT(entries_->RecordRequests.size(), requestsBefore);
    EXPECT_EQ(vm->Items().Count(), 1u);
    // Both attempts asked first: one declined plus one confirmed makes two.
    EXPECT_EQ(dialogs_->CallsOf(Dialog::Confirm).size(), 2u);
}

} // namespace
} // namespace tavlo::viewmodels
