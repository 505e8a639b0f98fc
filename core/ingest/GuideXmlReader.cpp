/*
 * Wraps libxml2's pull reader as a forward-only cursor over a file or a stream. Read and
 * SkipElement pass libxml2's answer to Check, which stores the node's type and name and drops the
 * cached depth, or marks the end. Stream input arrives through ReadCallback and StreamSource,
 * which inflates gzip data on the way. Failures inside libxml2's callbacks are recorded in
 * firstError or failed_, and Check turns them into a GuideFormatError once control is back in C++.
 * Views handed out point into memory the reader owns, so use them before the next move.
 */
#include "core/ingest/GuideXmlReader.h"

#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <istream>
#include <new>
#include <vector>

namespace tavlo::ingest {

namespace {

// No DTD loading, no network, no entity expansion (none of XML_PARSE_DTDLOAD, XML_PARSE_NOENT,
// XML_PARSE_DTDATTR, XML_PARSE_HUGE); CDATA sections are read as text. Errors reach our handler,
// not standard error.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_COMPACT |
                              XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Feeds libxml2 from a std::istream, inflating gzip input (recognised by its magic bytes).
class StreamSource {
public:
    // Holds a reference, so the stream must outlive this object. The buffer serves gzip input;
    // plain input uses it for its first two bytes alone.
    explicit StreamSource(std::istream& stream) : stream_(stream), input_(64 * 1024) {}
    ~StreamSource()
    {
        if (inflating_)
            inflateEnd(&zstream_);
    }

    // Gives libxml2 up to length bytes: a positive count, 0 at the end of input, or -1 on failure.
    // The first call decides between plain and gzip for the whole stream.
    int Read(char* buffer, int length)
    {
        try {
            if (!started_)
                StartStream();
            if (!gzip_)
                return ReadRaw(buffer, length);
            return Inflate(buffer, length);
        } catch (...) {
            // Nothing may cross the C callback; libxml2 turns -1 into a read error.
            failed_ = true;
            return -1;
        }
    }

    bool Failed() const { return failed_; }

private:
    int ReadRaw(char* buffer, int length)
    {
        // The two bytes taken to look for gzip go out first. Such a short read is fine, since 0 is
        // what means the end; with a one-byte buffer they leave in two calls.
        if (pendingBegin_ < pendingEnd_) {
            const auto n = std::min<std::size_t>(length, pendingEnd_ - pendingBegin_);
            std::memcpy(buffer, input_.data() + pendingBegin_, n);
            pendingBegin_ += n;
            return static_cast<int>(n);
        }
        auto* source = stream_.rdbuf();
        const auto got = source ? source->sgetn(buffer, length) : 0;
        return got < 0 ? 0 : static_cast<int>(got);
    }

    void StartStream()
    {
        started_ = true;
        auto* source = stream_.rdbuf();
        const auto got = source ? source->sgetn(input_.data(), 2) : 0;
        pendingBegin_ = 0;
        pendingEnd_ = static_cast<std::size_t>(got < 0 ? 0 : got);
        gzip_ = pendingEnd_ == 2 && static_cast<unsigned char>(input_[0]) == 0x1F &&
                static_cast<unsigned char>(input_[1]) == 0x8B;
        if (gzip_) {
            std::memset(&zstream_, 0, sizeof zstream_);
            // 16 + window bits: gzip framing; several concatenated members are read in turn.
            if (inflateInit2(&zstream_, 16 + MAX_WBITS) != Z_OK)
                throw std::runtime_error("cannot start inflating the guide");
            inflating_ = true;
            // The two bytes already taken are part of the gzip header, so inflate must get them
            // first.
            zstream_.next_in = reinterpret_cast<Bytef*>(input_.data());
            zstream_.avail_in = 2;
        }
    }

    int Inflate(char* buffer, int length)
    {
        zstream_.next_out = reinterpret_cast<Bytef*>(buffer);
        zstream_.avail_out = static_cast<uInt>(length);
        // Runs until at least one byte has come out, because returning 0 would mean the end of
        // input. The first round, for instance, feeds two header bytes and yields nothing, so the
        // loop goes on to refill.
        while (zstream_.avail_out == static_cast<uInt>(length)) {
            // Refill only once inflate has used everything: the buffer is overwritten from its
            // start.
            if (zstream_.avail_in == 0 && !inputEnded_) {
                auto* source = stream_.rdbuf();
                const auto got = source ? source->sgetn(input_.data(), input_.size()) : 0;
                if (got <= 0)
                    inputEnded_ = true;
                zstream_.next_in = reinterpret_cast<Bytef*>(input_.data());
                zstream_.avail_in = static_cast<uInt>(got < 0 ? 0 : got);
            }
            if (zstream_.avail_in == 0 && inputEnded_)
                break;
            const int rc = inflate(&zstream_, Z_NO_FLUSH);
            // The reset keeps next_in and avail_in, so bytes left in the buffer are read as the
            // start of the next member. Output made before the member ended still counts in the
            // loop condition and is returned.
            if (rc == Z_STREAM_END) {
                // Another gzip member may follow.
                if (inflateReset(&zstream_) != Z_OK)
                    throw std::runtime_error("cannot continue inflating the guide");
                continue;
            }
            // Z_BUF_ERROR says that no progress was possible for now, which is not damage.
            if (rc != Z_OK && rc != Z_BUF_ERROR)
                throw std::runtime_error("the compressed guide is damaged");
            if (rc == Z_BUF_ERROR && zstream_.avail_in == 0 && inputEnded_)
                break;
        }
        return length - static_cast<int>(zstream_.avail_out);
    }

    std::istream& stream_;
    std::vector<char> input_;
    std::size_t pendingBegin_ = 0;
    std::size_t pendingEnd_ = 0;
    bool started_ = false;
    bool gzip_ = false;
    bool inflating_ = false;
    bool inputEnded_ = false;
    bool failed_ = false;
    z_stream zstream_{};
};

int ReadCallback(void* context, char* buffer, int length)
{
    return static_cast<StreamSource*>(context)->Read(buffer, length);
}

int CloseCallback(void*)
{
    return 0;
}

} // namespace

// Stays at one heap address for its whole life, since libxml2 holds raw pointers to it, as the
// error context, and to its StreamSource.
struct GuideXmlReader::Impl {
    std::string source;
    std::unique_ptr<StreamSource> stream;
    xmlTextReaderPtr reader = nullptr;
    bool started = false;
    // The current node's depth, read when first asked (the parsers ask for it several times for
    // some nodes and never for most).
    mutable int depth = 0;
    // Cleared by Check on each move to a new node, so the previous node's depth is not answered
    // for it.
    mutable bool depthRead = false;
    // An attribute value the reader had to put together (one holding entity references).
    mutable std::string assembled;

    int Depth() const
    {
        if (!depthRead) {
            depth = xmlTextReaderDepth(reader);
            depthRead = true;
        }
        return depth;
    }

    // White space as libxml2 tells it (space, tab, line feed, carriage return), read in place.
    static bool IsBlank(const xmlNode* node)
    {
        for (const xmlChar* c = node->content; c && *c; ++c)
            if (*c != 0x20 && *c != 0x09 && *c != 0x0A && *c != 0x0D)
                return false;
        return true;
    }

    // The reader's own node type, mapped, without its cost for text: for a white-space node it
    // looks up every enclosing element's xml:space attribute, which only tells two kinds of
    // white space apart that are one kind here.
    GuideXmlReader::NodeType TypeOf(const xmlNode* node) const
    {
        using Node = GuideXmlReader::NodeType;
        if (!node)
            return MapType(xmlTextReaderNodeType(reader));
        switch (node->type) {
        case XML_TEXT_NODE:
            // Indentation between tags thus comes out as Whitespace, which keeps it from being
            // taken as an icon by the channel parser.
            return IsBlank(node) ? Node::Whitespace : Node::Text;
        case XML_CDATA_SECTION_NODE:
            return Node::Text;
        case XML_COMMENT_NODE:
            return Node::Comment;
        case XML_ELEMENT_NODE:
            // Whether it is the element or its end tag is the reader's state.
            return MapType(xmlTextReaderNodeType(reader));
        default:
            return Node::Other;
        }
    }

    static GuideXmlReader::NodeType MapType(int type)
    {
        using Node = GuideXmlReader::NodeType;
        switch (type) {
        case XML_READER_TYPE_ELEMENT:
            return Node::Element;
        case XML_READER_TYPE_END_ELEMENT:
            return Node::EndElement;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA:
            return Node::Text;
        case XML_READER_TYPE_WHITESPACE:
        case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
            return Node::Whitespace;
        case XML_READER_TYPE_COMMENT:
            return Node::Comment;
        default:
            return Node::Other;
        }
    }
    std::string firstError;
    int errorLine = 0;

    ~Impl()
    {
        // Runs before the members are destroyed, so the StreamSource still exists while libxml2
        // closes its input.
        if (reader)
            xmlFreeTextReader(reader);
    }

    // Called from C code in the middle of a move, so it records and does not throw. Warnings are
    // left out, and just the first error is kept, as later ones are often its consequences.
    static void OnError(void* context, xmlErrorPtr error)
    {
        auto* self = static_cast<Impl*>(context);
        if (!error || error->level < XML_ERR_ERROR || !self->firstError.empty())
            return;
        self->firstError = error->message ? error->message : "unknown error";
        while (!self->firstError.empty() &&
               (self->firstError.back() == '\n' || self->firstError.back() == ' '))
            self->firstError.pop_back();
        self->errorLine = error->line;
    }

    void Install() { xmlTextReaderSetStructuredErrorHandler(reader, &Impl::OnError, this); }
};

std::unique_ptr<GuideXmlReader> GuideXmlReader::ForFile(const std::filesystem::path& path)
{
    auto impl = std::make_unique<Impl>();
    impl->source = path.string();
    // libxml2 reads the file through zlib, so a .gz guide streams the same way.
    impl->reader = xmlReaderForFile(impl->source.c_str(), nullptr, kParseOptions);
    if (!impl->reader)
        throw GuideFormatError("cannot open guide \"" + impl->source + "\"");
    impl->Install();
    return std::unique_ptr<GuideXmlReader>(new GuideXmlReader(std::move(impl)));
}

std::unique_ptr<GuideXmlReader> GuideXmlReader::ForStream(std::istream& stream,
                                                          std::string sourceName)
{
    auto impl = std::make_unique<Impl>();
    impl->source = std::move(sourceName);
    impl->stream = std::make_unique<StreamSource>(stream);
    impl->reader = xmlReaderForIO(&ReadCallback, &CloseCallback, impl->stream.get(), nullptr,
                                  nullptr, kParseOptions);
    if (!impl->reader)
        throw GuideFormatError("cannot read guide \"" + impl->source + "\"");
    impl->Install();
    return std::unique_ptr<GuideXmlReader>(new GuideXmlReader(std::move(impl)));
}

GuideXmlReader::GuideXmlReader(std::unique_ptr<Impl> impl) : impl_(std::move(impl))
{}

GuideXmlReader::~GuideXmlReader() = default;

void GuideXmlReader::Check(int result)
{
    if (result == 1) {
        const xmlNode* node = xmlTextReaderCurrentNode(impl_->reader);
        type_ = impl_->TypeOf(node);
        // An element's local name, the one the reader would answer, from its dictionary.
        name_ = node && (type_ == NodeType::Element || type_ == NodeType::EndElement) ? node->name
                                                                                      : nullptr;
        impl_->depthRead = false;
        return;
    }
    // The end is recorded before anything is thrown, so after a failure Read() answers false and
    // does not call libxml2 again.
    atEnd_ = true;
    type_ = NodeType::None;
    name_ = nullptr;
    const bool streamFailed = impl_->stream && impl_->stream->Failed();
    // An error that libxml2 could read past does not stop the moves that still return 1; it
    // surfaces here, when the end is reached. Records handed to a sink before that have already
    // gone out.
    if (result < 0 || !impl_->firstError.empty() || streamFailed) {
        std::string message = "guide \"" + impl_->source + "\" is not well-formed";
        if (streamFailed)
            message = "guide \"" + impl_->source + "\" could not be read";
        if (impl_->errorLine > 0)
            message += " at line " + std::to_string(impl_->errorLine);
        if (!impl_->firstError.empty())
            message += ": " + impl_->firstError;
        throw GuideFormatError(message);
    }
}

bool GuideXmlReader::Read()
{
    if (atEnd_)
        return false;
    impl_->started = true;
    Check(xmlTextReaderRead(impl_->reader));
    return !atEnd_;
}

// The first call moves to the first node; later calls move nothing. A second parser given the same
// reader can therefore call it without losing the node where the first one stopped.
bool GuideXmlReader::Start()
{
    if (impl_->started)
        return !atEnd_;
    return Read();
}

// Passes over the current element with everything inside it and lands on whatever follows its end
// tag, even if that is white space.
bool GuideXmlReader::SkipElement()
{
    if (atEnd_)
        return false;
    Check(xmlTextReaderNext(impl_->reader));
    return !atEnd_;
}

std::string_view GuideXmlReader::Name() const
{
    if (!name_)
        return {};
    return static_cast<const char*>(name_);
}

// Equal names share one address in a reader's dictionary, which lets AttributeView compare
// pointers; use the result with this reader only. The copy supplies the terminating zero that a
// string_view may lack.
GuideXmlReader::InternedName GuideXmlReader::Intern(std::string_view name)
{
    const std::string text(name);
    const auto* interned =
        xmlTextReaderConstString(impl_->reader, reinterpret_cast<const xmlChar*>(text.c_str()));
    if (!interned)
        throw std::bad_alloc();
    return InternedName(interned);
}

int GuideXmlReader::Depth() const
{
    return impl_->Depth();
}

// A self-closed element has no EndElement node, so a loop that waits for one must ask this first.
// A failure in libxml2 (-1) counts as no.
bool GuideXmlReader::IsEmptyElement() const
{
    return xmlTextReaderIsEmptyElement(impl_->reader) == 1;
}

bool GuideXmlReader::HasAttributes() const
{
    return xmlTextReaderHasAttributes(impl_->reader) == 1;
}

// An absent attribute gives nothing, one written as "" an empty string. libxml2 allocates the
// value, so it is copied and then freed with xmlFree.
std::optional<std::string> GuideXmlReader::Attribute(const char* name) const
{
    xmlChar* value =
        xmlTextReaderGetAttribute(impl_->reader, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return std::nullopt;
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

// Answers without a copy where it can. The view holds until the next move, and one into
// `assembled` also ends when another value is assembled.
std::optional<std::string_view> GuideXmlReader::AttributeView(InternedName name) const
{
    // An end tag has the same element node as its start tag, so without this test attributes would
    // be answered there too.
    if (type_ != NodeType::Element)
        return std::nullopt;
    const xmlNode* element = xmlTextReaderCurrentNode(impl_->reader);
    if (!element || element->type != XML_ELEMENT_NODE)
        return std::nullopt;
    for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
        // Names come from the reader's dictionary, as `name` does; an attribute in a namespace
        // (xml:lang) is another attribute, as for Attribute().
        if (attribute->name != name.address_ || attribute->ns)
            continue;
        const xmlNode* content = attribute->children;
        // Present but empty, which differs from absent.
        if (!content)
            return std::string_view();
        if (content->type == XML_TEXT_NODE && !content->next && content->content)
            return std::string_view(reinterpret_cast<const char*>(content->content));
        // Parts (entity references): put together as Attribute() does.
        xmlChar* value = xmlNodeListGetString(element->doc, content, 1);
        impl_->assembled = value ? reinterpret_cast<const char*>(value) : "";
        xmlFree(value);
        return std::string_view(impl_->assembled);
    }
    return std::nullopt;
}

std::optional<std::string_view> GuideXmlReader::Value() const
{
    const auto* value = xmlTextReaderConstValue(impl_->reader);
    if (!value)
        return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(value));
}

int GuideXmlReader::Line() const
{
    // The parser can be ahead of the current node, so the line may lie a little further on.
    return xmlTextReaderGetParserLineNumber(impl_->reader);
}

} // namespace tavlo::ingest
