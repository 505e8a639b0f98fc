#pragma once

#include <exception>
#include <string>

namespace tavlo::shell {

// The cause at the bottom of a chain of nested failures: what the user can act on ("the disk is
// full"), not which service was being built when it happened.
std::string InnermostMessage(const std::exception& error);

} // namespace tavlo::shell
