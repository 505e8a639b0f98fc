/*
 * Turns the command line into a LaunchOptions value in one pass from left to right, starting from
 * the struct's defaults. Each argument either sets a field, is skipped or ends the parse with an
 * exception, so a caller never gets a half-read result. When an option is repeated, the later
 * value replaces the earlier one.
 */
#include "app/shell/startup/LaunchOptions.h"

#include "app/shell/startup/AppDelegate.h"

#include <stdexcept>

namespace tavlo::shell {

LaunchOptions LaunchOptions::Parse(const std::vector<std::string>& arguments)
{
    LaunchOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An option that needs a value but stands last fails its test below and ends in the throw.
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--help" || argument == "-h") {
            options.mode = Mode::Help;
        } else if (argument == "--headless") {
            // Help wins in either order: both "--help --headless" and "--headless --help" give
            // Mode::Help.
            if (options.mode != Mode::Help)
                options.mode = Mode::Headless;
        } else if (argument == "--demo") {
            continue;
        } else if (argument == "--device" && hasValue) {
            options.device = device::DeviceInformation::ParseIdiom(arguments[++i]);
        } else if (argument == "--playlist" && hasValue) {
            options.playlist = arguments[++i];
        } else if (argument == "--screenshot" && hasValue) {
            options.screenshot = arguments[++i];
        } else if (argument == "--second-screen") {
            options.secondScreen = true;
        } else if (!argument.starts_with("-") && AppDelegate::PlaylistAddressOf(argument)) {
            // PlaylistAddressOf only decides whether the argument counts as an address; what is
            // stored is the argument as typed.
            options.openedAddress = argument;
        } else {
            throw std::invalid_argument("unknown option " + argument);
        }
    }
    return options;
}

// Returns a string literal, so the caller frees nothing. The text is not derived from Parse: a
// changed option has to be changed in both.
const char* LaunchOptions::Usage()
{
    return "usage: tavlo [--device phone|tablet] [--playlist ADDRESS] [--headless] "
           "[--screenshot FILE] [--second-screen] [tavlo:ADDRESS | http(s)://ADDRESS]\n"
           "Opens Tavlo's window on the bundled demo, or on the playlist given.\n"
           "  --device phone|tablet  lay the screens out for that kind of device\n"
           "  --playlist ADDRESS     add (or reload) this playlist at start instead of the demo\n"
           "  --headless             no window: store the playlist, list its entries and stop\n"
           "  --screenshot FILE      write the first screen after start-up to FILE and stop\n"
           "  --second-screen        open a second window, an external screen that shows the "
           "video while it plays (one opens by itself when a display is plugged in)\n"
           "An address given alone is opened as a playlist, by the Tavlo already running if "
           "there is one.\n"
           "Without a display Tavlo starts off screen, writes a screenshot of its first screen "
           "to its state folder, prints the path and stops.";
}

} // namespace tavlo::shell
