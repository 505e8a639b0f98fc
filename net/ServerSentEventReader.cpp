/*
 * Gathers bytes into lines and lines into an event, which goes to the handler at the blank line.
 * All of that state lives in members, so a chunk may end anywhere, even between the CR and LF of
 * one line end.
 */
#include "net/ServerSentEventReader.h"

namespace tavlo::net {

ServerSentEventReader::ServerSentEventReader(Handler handler, std::size_t dataLimit)
    : handler_(std::move(handler)), dataLimit_(dataLimit)
{}

void ServerSentEventReader::Feed(std::string_view bytes)
{
    for (const char c : bytes) {
        // The LF of a CRLF ends nothing more.
        if (afterCarriageReturn_ && c == '\n') {
            afterCarriageReturn_ = false;
            continue;
        }
        afterCarriageReturn_ = c == '\r';
        if (c == '\r' || c == '\n') {
            Line(line_);
            line_.clear();
            continue;
        }
        // A line past the limit can only belong to an event that is dropped anyway.
        if (line_.size() <= dataLimit_)
            line_ += c;
        else
            oversized_ = true;
    }
}

void ServerSentEventReader::Line(std::string_view line)
{
    // An event without a data line is not delivered, and its name does not carry over to the next
    // one.
    if (line.empty()) {
        if (oversized_)
            ++dropped_;
        else if (hasData_ && handler_)
            handler_(name_.empty() ? "message" : name_, data_);
        name_.clear();
        data_.clear();
        hasData_ = false;
        oversized_ = false;
        return;
    }
    if (line.front() == ':')
        return;
    // A line without a colon is all field name, with an empty value.
    const auto colon = line.find(':');
    const auto field = line.substr(0, colon);
    auto value = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
    if (value.starts_with(' '))
        value.remove_prefix(1);
    if (field == "event") {
        name_ = value;
    } else if (field == "data") {
        // Tests the flag and not the text, so an empty first line counts: "data:" and then "data:
        // b" give a line feed and "b".
        if (hasData_)
            data_ += '\n';
        data_ += value;
        hasData_ = true;
        if (data_.size() > dataLimit_) {
            oversized_ = true;
            data_.clear();
        }
    }
}

} // namespace tavlo::net
