#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavlo::ingest {

// A guide that is not well-formed XML (or could not be read); the message names the source
// and the line.
class GuideFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A forward-only pull reader over one XML guide (libxml2's text reader), read as a stream:
// a gzip-compressed guide is inflated on the fly, and nothing but the current node is held.
// DTDs are not loaded, the network is never reached and entities are not expanded.
// One reader serves one thread at a time; the guide parsers share one to read a document once.
class GuideXmlReader {
public:
    enum class NodeType { None, Element, EndElement, Text, Whitespace, Comment, Other };

    // A name as the reader's own dictionary holds it. Element and attribute names the reader
    // hands out come from that dictionary, so telling a name is one address comparison instead
    // of a comparison of texts, for every node of a large guide.
    class InternedName {
    public:
        InternedName() = default;

    private:
        friend class GuideXmlReader;
        explicit InternedName(const void* address) : address_(address) {}
        const void* address_ = nullptr;
    };

    // Throws GuideFormatError naming the file when it cannot be opened.
    static std::unique_ptr<GuideXmlReader> ForFile(const std::filesystem::path& path);
    // Reads from the stream's current position; the stream must outlive the reader.
    static std::unique_ptr<GuideXmlReader> ForStream(std::istream& stream,
                                                     std::string sourceName = "guide stream");

    ~GuideXmlReader();
    GuideXmlReader(const GuideXmlReader&) = delete;
    GuideXmlReader& operator=(const GuideXmlReader&) = delete;

    // Moves to the next node; false at the end of the document. Throws GuideFormatError when the
    // document is not well-formed.
    bool Read();
    // Reads the first node when nothing was read yet; false when the document is empty.
    bool Start();
    // Moves past the current element and everything inside it.
    bool SkipElement();

    bool AtEnd() const { return atEnd_; }
    NodeType Type() const { return type_; }
    // Local name of the current element or end tag; empty for other nodes. Valid until the
    // reader goes away.
    std::string_view Name() const;
    // `name` as this reader's dictionary holds it; valid while the reader lives.
    InternedName Intern(std::string_view name);
    // Whether the current element or end tag has the local name `name` (interned by this reader).
    bool NameIs(InternedName name) const { return name_ && name_ == name.address_; }
    int Depth() const;
    bool IsEmptyElement() const;
    bool HasAttributes() const;
    std::optional<std::string> Attribute(const char* name) const;
    // The same without a copy: the value of the current element's attribute `name` (interned by
    // this reader) that has no namespace. Valid until the next move or attribute read.
    std::optional<std::string_view> AttributeView(InternedName name) const;
    // Text of a text, white-space or comment node; nothing for elements. Valid until the next
    // move.
    std::optional<std::string_view> Value() const;
    // Number of the line the reader stands on, for messages.
    int Line() const;

private:
    struct Impl;
    explicit GuideXmlReader(std::unique_ptr<Impl> impl);
    void Check(int result);

    std::unique_ptr<Impl> impl_;
    // The current node as the parsers ask for it for every node, answered without a call: its
    // type and, for an element or end tag, its name from the reader's dictionary.
    NodeType type_ = NodeType::None;
    const void* name_ = nullptr;
    bool atEnd_ = false;
};

} // namespace tavlo::ingest
