#include "platform/ui/dialogs/DesktopOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#include <vector>

extern char** environ;

namespace tavlo::ui {

bool DesktopOpener::open(const std::string& path)
{
    if (path.empty() || path.front() == '-')
        return false;
    std::string program = "xdg-open";
    std::string argument = path;
    std::vector<char*> argv{program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    // xdg-open hands over to the application and ends; reap it so no zombie stays behind.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

} // namespace tavlo::ui
