/*
 * Reads and writes the shared clipboard text through the connected functions; a missing reader or
 * writer falls back, separately, to the text in memory.
 */
#include "platform/ui/text/Pasteboard.h"

namespace tavlo::ui {

Pasteboard& Pasteboard::general()
{
    static Pasteboard board;
    return board;
}

std::optional<std::string> Pasteboard::string() const
{
    return reader_ ? reader_() : memory_;
}

void Pasteboard::setString(const std::string& text)
{
    if (writer_)
        writer_(text);
    else
        memory_ = text;
}

void Pasteboard::connect(Reader reader, Writer writer)
{
    reader_ = std::move(reader);
    writer_ = std::move(writer);
}

} // namespace tavlo::ui
