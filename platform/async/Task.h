#pragma once

#include <boost/asio/awaitable.hpp>

namespace tavlo::async {

// Every asynchronous operation returns a Task: a coroutine that runs on the executor it is awaited
// (or spawned) on. Await it with co_await; run it from plain code with FireAndForget or SyncWait.
template <typename T = void> using Task = boost::asio::awaitable<T>;

using Executor = boost::asio::any_io_executor;

} // namespace tavlo::async
