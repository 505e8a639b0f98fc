/*
 * Rethrows each nested cause and recurses until none is left; a cause outside std::exception
 * leaves its wrapper's message.
 */
#include "app/shell/startup/StartupFailure.h"

namespace tavlo::shell {

std::string InnermostMessage(const std::exception& error)
{
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& cause) {
        return InnermostMessage(cause);
    } catch (...) {
    }
    return error.what();
}

} // namespace tavlo::shell
