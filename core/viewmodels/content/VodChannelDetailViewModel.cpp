/*
 * Runs the film detail screen around one current film, item_. Prepare and ShowItemAsync both go
 * through ShowItem, which swaps the film and forwards its change notices; ReloadAsync then loads
 * the related films and the detail. Playing, downloading and marking each take their own reference
 * to the film before the first await, because item_ may change while they wait. Downloads are
 * saved as a record first and transferred afterwards, and the film's stream address is what later
 * identifies the transfer for cancelling.
 */
#include "core/viewmodels/content/VodChannelDetailViewModel.h"

#include "core/models/ChannelModelFields.h"
#include "core/models/DownloadModelFields.h"
#include "core/models/ProgressEventSourceRecord.h"
#include "core/viewmodels/content/FilmTitleYear.h"
#include "core/viewmodels/content/VodChannelDetailPosterViewModel.h"
#include "core/viewmodels/lists/BaseScreenViewModel.h"
#include "core/viewmodels/lists/OpenRequest.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/MainThread.h"
#include "platform/base/SafeFileName.h"
#include "platform/mvvm/NavigationService.h"

#include <filesystem>
#include <stdexcept>

namespace tavlo::viewmodels {

namespace {

// The download state in which PlayAsync prefers the local file and DownloadAsync has nothing left
// to do.
constexpr std::int32_t kFinishedState = 3;

// Turns an empty text into no value, so that fallbacks can be chained without testing for both.
std::optional<std::string> NonEmpty(const std::optional<std::string>& text)
{
    return text && !text->empty() ? text : std::nullopt;
}

// The title a download is filed under: the catalogue's title, else the playlist's.
std::string FilmTitle(const ProgressItemViewModel& item)
{
    if (const auto& details = item.Details(); details && NonEmpty(details->Title))
        return *details->Title;
    const auto& model = item.Model();
    if (!model)
        return std::string();
    // With an empty name and the alternative name "Film B" the result is "Film B"; with neither it
    // is empty. Unlike Title(), this keeps a year written at the end of the name.
    return NonEmpty(models::Name(*model)).value_or(models::AlternativeName(*model).value_or(""));
}

} // namespace

VodChannelDetailViewModel::VodChannelDetailViewModel(
    std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService, Services services)
    : ParameterViewModel(std::move(loggerFactory), std::move(navigationService)),
      services_(std::move(services)), items_(std::make_shared<mvvm::ObservableCollection<Film>>()),
      relatedItems_(std::make_shared<mvvm::ObservableCollection<Film>>())
{
    // The methods use these six without testing them again, so a missing one has to stop
    // construction. The optional services are left out of this check.
    if (!services_.Channels || !services_.Downloads || !services_.DownloadSaver ||
        !services_.Transfers || !services_.Suffixes || !services_.Opener)
        throw std::invalid_argument("VodChannelDetailViewModel needs the channel store, the "
                                    "download lookup and saver, the film transfers, the suffix "
                                    "provider and the open service");
    playCommand_ = std::make_shared<mvvm::AsyncCommand<>>(
        [this](async::CancellationToken token) { return PlayAsync(std::move(token)); });
    downloadCommand_ = std::make_shared<mvvm::AsyncCommand<>>(
        [this](async::CancellationToken token) { return DownloadAsync(std::move(token)); });
    toggleMarkCommand_ = std::make_shared<mvvm::AsyncCommand<>>(
        [this](async::CancellationToken token) { return ToggleMarkAsync(std::move(token)); });
    closeCommand_ = std::make_shared<mvvm::AsyncCommand<>>(
        [this](async::CancellationToken token) -> async::Task<void> {
            auto navigation = Navigation();
            co_await navigation->CloseAsync(*this, std::move(token));
        });
    showPosterCommand_ = std::make_shared<mvvm::AsyncCommand<>>(
        [this](async::CancellationToken token) -> async::Task<void> {
            auto navigation = Navigation();
            // The poster screen receives the same shared item, not a copy of the film.
            co_await navigation->NavigateAsync<VodChannelDetailPosterViewModel>(
                item_, mvvm::PresentationBundle{}, std::move(token));
        });
    cancelTransferCommand_ = std::make_shared<mvvm::Command<>>([this] { CancelTransfer(); });
    requestLinkCommand_ = std::make_shared<mvvm::Command<>>([this] { RequestLink(); });
    requestViewActionCommand_ = std::make_shared<mvvm::Command<>>([this] { RequestViewAction(); });
    showRelatedItemCommand_ = std::make_shared<mvvm::AsyncCommand<Film>>(
        [this](Film item) { return ShowItemAsync(std::move(item)); });
}

void VodChannelDetailViewModel::Prepare(Film item)
{
    ShowItem(std::move(item));
}

void VodChannelDetailViewModel::ShowItem(Film item)
{
    item_ = std::move(item);
    // The screen binds to the film through this view model: its changes are told as ours.
    itemChanged_.Reset();
    // For example, "Progress" from the film reaches the screen as "DownloadProgress", and the
    // "Details" raised by LoadDetailAsync arrives as "Item". A new property of the film that needs
    // its own binding needs its own branch here.
    if (item_)
        itemChanged_ = item_->PropertyChanged().Subscribe([this](const std::string& name) {
            if (name == "ItemState")
                RaisePropertyChanged("DownloadState");
            else if (name == "Progress")
                RaisePropertyChanged("DownloadProgress");
            else
                RaisePropertyChanged("Item");
        });
    // The screen lists the film it shows; another film shown in place replaces it.
    items_->ReplaceWith(item_ ? std::vector<Film>{item_} : std::vector<Film>{});
    // By the usual binding convention an empty name means that every property may have changed;
    // title, year, picture and mark all come from the new film.
    RaisePropertyChanged(std::string());
}

async::Task<void> VodChannelDetailViewModel::InitializeAsync()
{
    co_await ViewModel::InitializeAsync();
    co_await ReloadAsync();
}

void VodChannelDetailViewModel::ViewDestroy(mvvm::ViewFinishing viewFinishing)
{
    ViewModel::ViewDestroy(viewFinishing);
    // Rows are detached only when the screen is really finishing; a view that is merely destroyed
    // leaves them attached for its successor.
    if (viewFinishing != mvvm::ViewFinishing::Yes)
        return;
    for (const auto& item : *items_)
        if (item)
            item->Detach();
    for (const auto& item : *relatedItems_)
        if (item)
            item->Detach();
}

void VodChannelDetailViewModel::SetIsLoading(bool value)
{
    // The busy flag follows only a real change, so setting the same value twice does not touch it.
    if (SetProperty(isLoading_, value, "IsLoading"))
        SetIsBusy(value);
}

std::string VodChannelDetailViewModel::ImageAddress() const
{
    return item_ && item_->HasPicture() ? item_->Picture() : std::string();
}

std::optional<std::int32_t> VodChannelDetailViewModel::DownloadState() const
{
    return item_ ? item_->ItemState() : std::nullopt;
}

double VodChannelDetailViewModel::DownloadProgress() const
{
    return item_ ? item_->Progress() : 0.0;
}

bool VodChannelDetailViewModel::IsMarked() const
{
    return item_ && item_->Model() && models::IsMarked(*item_->Model());
}

std::string VodChannelDetailViewModel::Title() const
{
    if (!item_)
        return std::string();
    // A title from the detail is returned as it stands; only the playlist's titles below go
    // through the year split.
    if (const auto& details = item_->Details(); details && NonEmpty(details->Title))
        return *details->Title;
    auto shown = item_->DisplayTitle();
    // The model's names are consulted only when the item offers no display title of its own.
    if (!NonEmpty(shown) && item_->Model())
        shown = NonEmpty(models::Name(*item_->Model())) ? models::Name(*item_->Model())
                                                        : models::AlternativeName(*item_->Model());
    // "Film (2024)" becomes "Film" here, and YearText gets 2024 from the same split.
    return FilmTitleYear::Split(shown.value_or("")).Title;
}

std::string VodChannelDetailViewModel::YearText() const
{
    if (!item_)
        return std::string();
    // The detail's year wins over one written in a name, even when the two differ.
    if (const auto& details = item_->Details(); details && details->Year)
        return std::to_string(*details->Year);
    // The playlist writes the year into the film's name.
    for (const auto& name :
         {item_->DisplayTitle(), item_->Model() ? models::Name(*item_->Model()) : std::nullopt,
          item_->Model() ? models::AlternativeName(*item_->Model()) : std::nullopt})
        if (name)
            if (const auto year = FilmTitleYear::Split(*name).Year)
                return std::to_string(*year);
    return std::string();
}

// The two loads run one after the other. item_ is read afresh for the second, so if the user
// switches films during the first, the second loads the detail of the film now shown.
async::Task<void> VodChannelDetailViewModel::ReloadAsync()
{
    SetIsLoading(true);
    co_await LoadRelatedItemsAsync(item_);
    co_await LoadDetailAsync(item_);
    SetIsLoading(false);
}

async::Task<void> VodChannelDetailViewModel::LoadRelatedItemsAsync(Film item)
{
    // Related films are looked up from a stored channel, so a model without an id is skipped along
    // with a missing source or row factory.
    auto source = services_.Related;
    if (!source || !services_.MakeRow || !item || !item->Model() || !item->Model()->Id)
        co_return;
    auto films = co_await source->GetRelatedAsync(*item->Model(), {});
    // The user moved on to another film meanwhile: its own load fills the list.
    if (item != item_)
        co_return;
    std::vector<Film> rows;
    rows.reserve(films.size());
    for (auto& film : films)
        if (auto row = services_.MakeRow(std::move(film)))
            rows.push_back(std::move(row));
    // The old rows are detached while the collection still holds them, since replacing its content
    // lets go of them.
    for (const auto& old : *relatedItems_)
        if (old)
            old->Detach();
    relatedItems_->ReplaceWith(std::move(rows));
}

async::Task<void> VodChannelDetailViewModel::ShowItemAsync(Film item)
{
    // The film appears at once with what its item already knows; the loads fill in the rest.
    ShowItem(std::move(item));
    co_await ReloadAsync();
}

async::Task<void> VodChannelDetailViewModel::LoadDetailAsync(Film item)
{
    // `item` is the film this load started for: when the user moves on to another film while
    // the details are looked up, the detail still lands on the film it belongs to.
    auto source = services_.Details;
    if (!source || !item || !item->Model())
        co_return;
    // A description marks the detail as complete. A detail with only a title is still looked up.
    if (const auto& known = item->Details(); known && NonEmpty(known->Description))
        co_return;
    try {
        // The local reference keeps this model alive across the awaits, even if ToggleMarkAsync
        // gives the item a new one meanwhile.
        const auto model = item->Model();
        const auto keyText =
            model->Id ? ProgressItemViewModel::DownloadKeyFor(*model->Id) : std::string();
        std::optional<ItemDetails> found;
        // Without an id there is no key, and the title search is the only way to a detail.
        if (!keyText.empty())
            found = co_await source->GetByKeyAsync(keyText, {});
        // A hit by key that has no title counts as a miss and leads to the search too.
        if (!found || !NonEmpty(found->Title)) {
            const auto title = NonEmpty(models::Name(*model))
                                   ? *models::Name(*model)
                                   : models::AlternativeName(*model).value_or("");
            // Negative numbers count as absent: -1 gives no value, while 0 gives "0" and 3 gives
            // "3".
            const auto numberText = [](const std::optional<std::int32_t>& number) {
                return number && *number >= 0 ? std::optional<std::string>(std::to_string(*number))
                                              : std::nullopt;
            };
            // A playlist's "Title (2024)" is searched as the title it names.
            auto match = co_await source->SearchAsync(FilmTitleYear::Split(title).Title,
                                                      numberText(models::EpisodeNumber(*model)),
                                                      numberText(models::SeasonNumber(*model)), {});
            // A match without a title is discarded, and the same test below then ends the load
            // before anything is saved.
            if (match && NonEmpty(match->Title))
                found = std::move(match);
            else
                Logger()->Warning("no detail found for {}", title);
        }
        if (!found || !NonEmpty(found->Title))
            co_return;
        // A detail found by search may carry no key; the entry's key ties it to this film before
        // it is stored.
        if (!found->Key)
            found->Key = keyText;
        // When the detail has no year, the playlist name supplies it: "Film (2024)" gives 2024,
        // and a name without a year leaves it unset.
        if (!found->Year)
            found->Year = FilmTitleYear::Split(models::Name(*model).value_or("")).Year;
        auto stored = co_await source->SaveAsync(std::move(*found), {});
        // What the save returns may have no pictures. Those the item already shows are then
        // carried over, separately for each of the two lists, so that loading a detail does not
        // blank them.
        if (const auto& known = item->Details()) {
            if (stored.PictureAddresses.empty())
                stored.PictureAddresses = known->PictureAddresses;
            if (stored.SecondaryPictureAddresses.empty())
                stored.SecondaryPictureAddresses = known->SecondaryPictureAddresses;
        }
        item->SetDetails(std::make_shared<ItemDetails>(std::move(stored)));
        // If this film is still the one shown, ShowItem's subscription passes the change on to the
        // screen; otherwise only the film's own listeners hear it.
        item->RaisePropertyChanged("Details");
    } catch (const std::exception& error) {
        // The failure ends here, so ReloadAsync still gets to switch the loading state off.
        Logger()->Error("loading the film's detail failed: {}", error.what());
    }
}

async::Task<void> VodChannelDetailViewModel::PlayAsync(async::CancellationToken token)
{
    // Film and model are held locally, so the request stays about the film that was chosen even if
    // another is shown during the lookup.
    auto item = item_;
    if (!item || !item->Model())
        co_return;
    auto model = item->Model();
    const auto address = OpenRequest::AddressOf(model.get());
    if (!address)
        co_return;
    auto location = *address;
    if (model->Id) {
        auto downloads = services_.Downloads;
        auto found = co_await downloads->GetByKeyAsync(
            ProgressItemViewModel::DownloadKeyFor(*model->Id), token);
        // The file replaces the stream only when the download is finished and names a path; a
        // download under way still plays from the stream.
        if (found && found->State == kFinishedState && NonEmpty(models::FilePath(*found)))
            location = *models::FilePath(*found);
    }
    Logger()->Debug("playing the film from {}", location);
    OpenRequest request;
    request.Parameter = item->Tag();
    request.Model = *model;
    // The model goes along unchanged with its own stream address; this field carries the location
    // actually chosen.
    request.Address = location;
    request.Purpose = OpenPurpose::Play;
    auto opener = services_.Opener;
    co_await opener->OpenAsync(std::move(request), std::move(token));
}

async::Task<void> VodChannelDetailViewModel::DownloadAsync(async::CancellationToken token)
{
    auto item = item_;
    if (!item || !item->Model())
        co_return;
    const auto existing = item->Item();
    // No record means the film has not been downloaded from this item yet, so a fresh record is
    // created.
    if (!existing) {
        co_await StartDownloadAsync(item, std::nullopt, std::move(token));
        co_return;
    }
    // States 0 to 3 are left alone, which makes a repeated press harmless. States 4 and 5 start
    // again with the existing record, and a value outside 0 to 5 is an error rather than a silent
    // restart.
    switch (existing->State) {
    case 0:
    case 1:
    case 2:
    case kFinishedState:
        Logger()->Debug("{} is already downloaded or under way (state {})",
                        models::Name(*item->Model()).value_or(""), existing->State);
        co_return;
    case 4:
    case 5:
        co_await StartDownloadAsync(item, *existing, std::move(token));
        co_return;
    default:
        throw std::out_of_range("download state " + std::to_string(existing->State) +
                                " is not one of 0 to 5");
    }
}

std::string VodChannelDetailViewModel::DownloadFileName(const std::string& title,
                                                        const std::string& suffix)
{
    // The title comes from the playlist or the catalogue: it must not name another folder.
    return base::SafeFileName::Sanitize(title + suffix);
}

async::Task<void> VodChannelDetailViewModel::StartDownloadAsync(
    Film item, std::optional<models::DownloadModel> download, async::CancellationToken token)
{
    // The callers have already checked that the item and its model are there.
    auto model = item->Model();
    const auto address = NonEmpty(models::StreamAddress(*model));
    if (!address) {
        Logger()->Warning("{} has no address to download", models::Name(*model).value_or(""));
        co_return;
    }
    const auto suffix = services_.Suffixes->GetFileSuffix(*address);
    const auto title = FilmTitle(*item);
    const auto fileName = DownloadFileName(title, suffix);
    auto transfers = services_.Transfers;
    auto folder = co_await transfers->GetDownloadFolderAsync();
    Logger()->Info("downloading {} into {} as {}", title, folder, fileName);

    // A restart begins from the old record and so keeps its Id and whatever is not overwritten
    // below; a first download begins from an empty one.
    models::DownloadModel record = download.value_or(models::DownloadModel{});
    models::Title(record) = title;
    models::FilePath(record) = (std::filesystem::path(folder) / fileName).string();
    models::SourceAddress(record) = address;
    record.State = 0;
    // PlayAsync looks a finished download up by this same key, so both must build it with
    // DownloadKeyFor.
    if (model->Id)
        models::DownloadKey(record) = ProgressItemViewModel::DownloadKeyFor(*model->Id);
    auto saver = services_.DownloadSaver;
    // The save comes before the transfer because the progress record below needs the Id of the
    // stored download.
    auto stored = co_await saver->SaveAsync(std::move(record), token, true);

    auto progress = std::make_shared<models::ProgressEventSourceRecord>();
    progress->Id = stored.Id;
    // Both listeners are attached before StartAsync, so that the first reports already find them.
    BaseScreenViewModel<Film>::AttachStatusHandler(progress, services_.StatusUpdater, token);
    AttachProgressRelay(progress, stored, token);
    co_await transfers->StartAsync(*address, folder, fileName, progress);

    // The item takes on the stored record only once StartAsync has come back; if that throws, the
    // item keeps the record it had. The notice reaches the screen as "DownloadState".
    item->SetItem(std::make_shared<models::DownloadModel>(std::move(stored)));
    item->RaisePropertyChanged("ItemState");
}

void VodChannelDetailViewModel::AttachProgressRelay(
    const std::shared_ptr<models::ProgressEventSourceRecord>& record,
    const models::DownloadModel& stored, async::CancellationToken token)
{
    auto sink = services_.ProgressSink;
    if (!sink)
        return;
    // The reports carry only the transfer's record; the relay hands on the stored download
    // they belong to. Reports arrive on the transfer's thread and are relayed from the main one.
    auto logger = Logger();
    // The handler shares ownership of its own subscription, which keeps it in force after this
    // method returns.
    auto keep = std::make_shared<base::Subscription>();
    *keep = record->ProgressChanged.Subscribe(
        [sink, stored, token, logger, keep](models::ProgressEventSourceRecord&,
                                            const models::TransferProgress& progress) {
            // The percentage is read before posting, because the progress reference belongs to the
            // running call. The cast cuts off the fraction: 42.9 is relayed as 42.
            const auto percent = static_cast<std::int32_t>(progress.Percentage);
            // The posted work holds copies and no pointer to this view model, so reports can still
            // be relayed after the screen has closed.
            async::MainThread::Instance().Post([sink, stored, token, logger, percent] {
                async::FireAndForget(sink->UpdateAsync(stored, percent, token), logger);
            });
        });
}

async::Task<void> VodChannelDetailViewModel::ToggleMarkAsync(async::CancellationToken token)
{
    auto item = item_;
    if (!item || !item->Model())
        co_return;
    auto model = item->Model();
    // The accessor gives access to the model's own field, so this flips the mark in place before
    // the model is saved.
    models::IsMarked(*model) = !models::IsMarked(*model);
    auto channels = services_.Channels;
    auto stored = co_await channels->SaveAsync(*model, std::move(token), true);
    // The saved version becomes the item's model as a new object; an operation still holding the
    // old model keeps working with that one.
    item->SetModel(std::make_shared<models::ChannelModel>(std::move(stored)));
    co_await RaisePropertyChangedAsync("IsMarked");
}

void VodChannelDetailViewModel::CancelTransfer()
{
    if (!item_ || !item_->Model())
        return;
    // The transfer is found by its address, which has to be the one StartDownloadAsync handed to
    // StartAsync; both read it from the model's stream address.
    if (const auto address = NonEmpty(models::StreamAddress(*item_->Model())))
        services_.Transfers->Cancel(*address);
}

void VodChannelDetailViewModel::RequestLink()
{
    if (!item_ || !item_->Details() || item_->Details()->Links.empty())
        return;
    // Only the first link is offered, and it is copied so that a handler may change the film's
    // details while the event runs. Opening it is left to whoever listens.
    const auto link = item_->Details()->Links.front();
    if (!link.empty())
        LinkRequested.Raise(link);
}

void VodChannelDetailViewModel::RequestViewAction()
{
    ViewActionRequested.Raise();
}

const mvvm::PropertyRegistry& VodChannelDetailViewModel::Properties() const
{
    using Self = VodChannelDetailViewModel;
    // Created on the first call and shared by all instances. The names have to match the strings
    // raised in this class, such as "DownloadState" and "IsMarked", or a binding would miss its
    // change.
    static const auto registry =
        mvvm::PropertyRegistry::Extending(ViewModel::Properties())
            .Add("Item", &Self::Item)
            .Add("Items", &Self::Items)
            .Add("RelatedItems", &Self::RelatedItems)
            .Add("Title", &Self::Title)
            .Add("YearText", &Self::YearText)
            .Add("IsLoading", &Self::IsLoading)
            .Add("ImageAddress", &Self::ImageAddress)
            .Add("DownloadState", &Self::DownloadState)
            .Add("DownloadProgress", &Self::DownloadProgress)
            .Add("IsMarked", &Self::IsMarked)
            .Add("PlayCommand", &Self::PlayCommand)
            .Add("DownloadCommand", &Self::DownloadCommand)
            .Add("ToggleMarkCommand", &Self::ToggleMarkCommand)
            .Add("CloseCommand", &Self::CloseCommand)
            .Add("ShowPosterCommand", &Self::ShowPosterCommand)
            .Add("CancelTransferCommand", &Self::CancelTransferCommand)
            .Add("RequestLinkCommand", &Self::RequestLinkCommand)
            .Add("RequestViewActionCommand", &Self::RequestViewActionCommand)
            .Add("ShowRelatedItemCommand", &Self::ShowRelatedItemCommand);
    return registry;
}

} // namespace tavlo::viewmodels
