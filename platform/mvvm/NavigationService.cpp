/*
 * Carries out navigation and closing as free coroutines that receive the presenter, view model and
 * arguments by value, so a suspended request does not depend on the service object. Navigate and
 * CloseAsync only gather those values; the order of steps lies in NavigateCore and CloseCore.
 */
#include "platform/mvvm/NavigationService.h"

#include <typeinfo>

namespace tavlo::mvvm {

namespace {

async::Task<bool> NavigateCore(std::function<std::shared_ptr<ViewModel>()> build,
                               std::shared_ptr<IViewPresenter> presenter, std::any parameter,
                               PresentationBundle bundle, std::function<void(ViewModel&)> attach,
                               async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    auto viewModel = build();
    if (!viewModel)
        throw std::logic_error("the container answered no view model");
    // Attached before anything else touches the view model, so a result set early already has its
    // completion. A view model of the wrong result type throws here, before it is prepared.
    if (attach)
        attach(*viewModel);
    viewModel->Prepare();
    if (parameter.has_value())
        viewModel->PrepareParameter(parameter);
    // Started but not awaited, so the screen can be shown while initialization is still running.
    ViewModel::StartInitialize(viewModel);
    const auto& instance = *viewModel;
    // typeid on a reference to a polymorphic object gives the concrete class, not ViewModel.
    ViewModelRequest request{typeid(instance), viewModel, std::move(parameter), std::move(bundle)};
    const bool shown = co_await presenter->ShowAsync(std::move(request));
    if (!shown)
        viewModel->AbandonResult();
    co_return shown;
}

async::Task<bool> CloseCore(std::shared_ptr<IViewPresenter> presenter,
                            std::shared_ptr<ViewModel> viewModel, async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    // Runs before the presenter is asked, so a waiting navigation gets its answer even if the
    // presenter refuses to close. A result passed to the templated CloseAsync was set earlier and
    // stands.
    viewModel->AbandonResult();
    const bool closed = co_await presenter->CloseAsync(viewModel);
    co_return closed;
}

} // namespace

NavigationService::NavigationService(di::ServiceProvider& provider) : provider_(provider)
{}

NavigationService::NavigationService(di::ServiceProvider& provider,
                                     std::shared_ptr<IViewPresenter> presenter)
    : provider_(provider), presenter_(std::move(presenter))
{}

std::shared_ptr<IViewPresenter> NavigationService::Presenter()
{
    // Not kept: the presenter holds view models, which hold this service.
    return presenter_ ? presenter_ : provider_.Resolve<IViewPresenter>();
}

async::Task<bool> NavigationService::Navigate(ViewModelFactory factory, std::any parameter,
                                              PresentationBundle bundle, Attacher attach,
                                              async::CancellationToken token)
{
    auto* provider = &provider_;
    std::function<std::shared_ptr<ViewModel>()> build = [provider, factory = std::move(factory)] {
        return factory(*provider);
    };
    // Presenter() is evaluated in this plain function, so a failure to resolve it throws from the
    // call itself, not from the awaited task.
    return NavigateCore(std::move(build), Presenter(), std::move(parameter), std::move(bundle),
                        std::move(attach), std::move(token));
}

async::Task<bool> NavigationService::CloseAsync(ViewModel& viewModel,
                                                async::CancellationToken token)
{
    return CloseCore(Presenter(), viewModel.shared_from_this(), std::move(token));
}

} // namespace tavlo::mvvm
