#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tavlo::net {

// Reads an event stream (text/event-stream) as it arrives, chunk by chunk: "event:" names the
// event ("message" when none), "data:" lines are joined by line feeds, a blank line ends the
// event; comments (":") and other fields are skipped. LF, CRLF and CR end lines. An event whose
// data grows past the limit is dropped whole, never held, and counted.
class ServerSentEventReader {
public:
    static constexpr std::size_t kDefaultDataLimit = 1024 * 1024;

    using Handler = std::function<void(const std::string& name, const std::string& data)>;

    explicit ServerSentEventReader(Handler handler, std::size_t dataLimit = kDefaultDataLimit);

    void Feed(std::string_view bytes);
    // Events dropped for their size.
    std::size_t DroppedEvents() const { return dropped_; }

private:
    void Line(std::string_view line);

    Handler handler_;
    std::size_t dataLimit_;
    std::string line_;
    bool afterCarriageReturn_ = false;
    std::string name_;
    std::string data_;
    bool hasData_ = false;
    bool oversized_ = false;
    std::size_t dropped_ = 0;
};

} // namespace tavlo::net
