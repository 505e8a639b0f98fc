#pragma once

#include <string>
#include <string_view>

namespace tavlo::base {

// The one place that strips credentials from addresses before they reach a log line, an alert, a
// crash report or a support attachment. It removes:
//  - user info ("http://user:pass@host/..."),
//  - values of query and fragment parameters that carry credentials (username, password,
//    token, ...),
//  - the user and password path segments of server-style stream addresses
//    ("http://host:port/user/pass/123.ts", ".../live/user/pass/123.ts", ".../movie/...").
// What remains is enough to tell which server and stream was meant.
std::string RedactAddress(std::string_view address);

// Redacts every address found in free text (anything starting with a scheme and "://"), and the
// credential parameters of a query or fragment outside one (a local path such as
// "pl.m3u?username=a&password=b"). Every logger sink and console line passes through it.
std::string RedactText(std::string_view text);

inline constexpr std::string_view kRedacted = "***";

} // namespace tavlo::base
