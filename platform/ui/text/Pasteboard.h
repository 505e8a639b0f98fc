#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tavlo::ui {

// The system clipboard's text. Without a host it keeps the text in memory; the host window
// connects it to the desktop clipboard. Main thread only.
class Pasteboard {
public:
    static Pasteboard& general();

    std::optional<std::string> string() const;
    void setString(const std::string& text);
    bool hasStrings() const { return string().has_value(); }

    using Reader = std::function<std::optional<std::string>()>;
    using Writer = std::function<void(const std::string&)>;
    // Null functions go back to the in-memory store.
    void connect(Reader reader, Writer writer);

private:
    Reader reader_;
    Writer writer_;
    std::optional<std::string> memory_;
};

} // namespace tavlo::ui
