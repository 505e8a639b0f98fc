#include "app/shell/startup/ProcessAge.h"

#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace tavlo::shell {

double ProcessAgeMilliseconds()
{
    // Field 22 of /proc/self/stat is the start in clock ticks after boot; the command name
    // before it is in parentheses and may hold spaces.
    std::ifstream statFile("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), {});
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    fields >> startTicks;
    double uptimeSeconds = 0;
    std::ifstream("/proc/uptime") >> uptimeSeconds;
    const double ticksPerSecond = double(::sysconf(_SC_CLK_TCK));
    return (uptimeSeconds - double(startTicks) / ticksPerSecond) * 1000;
}

} // namespace tavlo::shell
