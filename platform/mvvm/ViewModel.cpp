/*
 * Supplies the view model's start-up and its default hooks. StartInitialize marks the state
 * Running and launches a coroutine that awaits InitializeAsync and records Completed or Failed; a
 * failure is then rethrown so that FireAndForget receives it together with the logger.
 */
#include "platform/mvvm/ViewModel.h"

#include "platform/async/FireAndForget.h"
#include "platform/di/TypeName.h"

namespace tavlo::mvvm {

namespace {
async::Task<void> RunInitialize(std::shared_ptr<ViewModel> self,
                                std::function<void(InitializationState)> report)
{
    report(InitializationState::Running);
    // The error is kept until after the report, so the state already reads Failed when the
    // exception leaves the coroutine.
    std::exception_ptr error;
    try {
        auto initialize = self->InitializeAsync();
        co_await std::move(initialize);
    } catch (...) {
        error = std::current_exception();
    }
    report(error ? InitializationState::Failed : InitializationState::Completed);
    if (error)
        std::rethrow_exception(error);
}
} // namespace

ViewModel::ViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                     std::shared_ptr<NavigationService> navigationService)
    : loggerFactory_(std::move(loggerFactory)), navigationService_(std::move(navigationService))
{}

ViewModel::~ViewModel() = default;

const std::shared_ptr<base::ILogger>& ViewModel::Logger() const
{
    if (!logger_) {
        // typeid gives the dynamic type, so a first call from a base constructor would cache the
        // logger under that base's name.
        const auto category = di::TypeName(typeid(*this));
        logger_ = loggerFactory_ ? loggerFactory_->CreateLogger(category)
                                 : base::FallbackLogger(category);
    }
    return logger_;
}

async::Task<void> ViewModel::InitializeAsync()
{
    co_return;
}

void ViewModel::ViewDestroy(ViewFinishing)
{}

void ViewModel::PrepareParameter(const std::any&)
{}

const PropertyRegistry& ViewModel::Properties() const
{
    // Built once, on the first call, and shared by all instances.
    static const auto registry = PropertyRegistry::Extending(NotifyObject::Properties())
                                     .Add("IsBusy", &ViewModel::IsBusy, &ViewModel::SetIsBusy);
    return registry;
}

void ViewModel::StartInitialize(std::shared_ptr<ViewModel> self)
{
    std::weak_ptr<ViewModel> weak = self;
    std::function<void(InitializationState)> report = [weak](InitializationState state) {
        if (auto vm = weak.lock())
            vm->initialization_ = state;
    };
    // Marked now so that the state never reads NotStarted once navigation has begun.
    self->initialization_ = InitializationState::Running;
    // Fetched before the call below, which moves `self` away; argument evaluation order is
    // unspecified.
    auto logger = self->Logger();
    async::FireAndForget(RunInitialize(std::move(self), std::move(report)), std::move(logger));
}

} // namespace tavlo::mvvm
