#include "platform/async/WaitOnThisThread.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>

namespace tavlo::async::detail {

void WaitOnThisThreadErased(Task<void> task)
{
    boost::asio::io_context loop{1};
    std::exception_ptr error;
    boost::asio::co_spawn(loop, std::move(task), [&](std::exception_ptr e) { error = e; });
    // Returns once the task and everything it resumes through this loop are done.
    loop.run();
    if (error)
        std::rethrow_exception(error);
}

} // namespace tavlo::async::detail
