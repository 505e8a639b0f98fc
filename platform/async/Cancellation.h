#pragma once

#include <memory>
#include <stdexcept>
#include <stop_token>
#include <vector>

namespace tavlo::async {

// Long operations take a token as their last parameter and stop with OperationCanceledError.
using CancellationToken = std::stop_token;
using CancellationTokenSource = std::stop_source;

class OperationCanceledError : public std::runtime_error {
public:
    OperationCanceledError() : std::runtime_error("the operation was cancelled") {}
    using std::runtime_error::runtime_error;
};

class TimeoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline void ThrowIfCancellationRequested(const CancellationToken& token)
{
    if (token.stop_requested())
        throw OperationCanceledError();
}

// A source that is cancelled as soon as any of the linked tokens is (or on its own Cancel).
class LinkedCancellationSource {
public:
    explicit LinkedCancellationSource(std::vector<CancellationToken> tokens)
    {
        for (auto& token : tokens) {
            if (token.stop_requested())
                source_.request_stop();
            callbacks_.push_back(
                std::make_unique<std::stop_callback<Forward>>(std::move(token), Forward{source_}));
        }
    }
    CancellationToken Token() const { return source_.get_token(); }
    void Cancel() { source_.request_stop(); }
    bool IsCancellationRequested() const { return source_.stop_requested(); }

private:
    struct Forward {
        std::stop_source source;
        void operator()() noexcept { source.request_stop(); }
    };
    std::stop_source source_;
    std::vector<std::unique_ptr<std::stop_callback<Forward>>> callbacks_;
};

} // namespace tavlo::async
