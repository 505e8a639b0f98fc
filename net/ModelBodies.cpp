/*
 * Encodes the service models as JSON text or Protocol Buffers bytes from one shared description of
 * their fields. VisitFields passes the fields of a model to a visitor, and the overload chosen by
 * each field's type decides how it is written. JsonWriter uses the names, while BinaryWriter
 * ignores them and counts the calls, so the order of the visits is part of the binary format. A
 * binary record is built in memory first, then written to the caller's stream, and BodyFrom can
 * read it back from there as a request body.
 */
#include "net/ModelBodies.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/wire_format_lite.h>
#include <nlohmann/json.hpp>

#include <istream>
#include <iterator>
#include <ostream>
#include <stdexcept>

namespace tavlo::net {

namespace {

using google::protobuf::internal::WireFormatLite;
using google::protobuf::io::CodedOutputStream;
using google::protobuf::io::StringOutputStream;

// The fields of each record, in declaration order, for the two writers below: `visit(name,
// field)` once per field, the key first.
template <typename V> void VisitFields(const models::DisplayNameModel& m, V& visit)
{
    visit("id", m.Id);
    visit("text1", m.Text1);
    visit("text2", m.Text2);
}
template <typename V> void VisitFields(const models::TaggedDisplayNameModel& m, V& visit)
{
    // The cast selects the base overload; without it this function would call itself without end.
    // The base fields take numbers 1 to 3, so the tags get 4.
    VisitFields(static_cast<const models::DisplayNameModel&>(m), visit);
    visit("tags", m.Tags);
}
// A field's place here is its binary number: id is 1, flag is 12 and optionalInteger3 is 17.
// Inserting, removing or swapping a line renumbers what follows and breaks readers of the old
// numbers, so a new field belongs at the end.
template <typename V> void VisitFields(const models::ChannelModel& m, V& visit)
{
    visit("id", m.Id);
    visit("integer1", m.Integer1);
    visit("text1", m.Text1);
    visit("text2", m.Text2);
    visit("text3", m.Text3);
    visit("text4", m.Text4);
    visit("optionalInteger1", m.OptionalInteger1);
    visit("optionalInteger2", m.OptionalInteger2);
    visit("text5", m.Text5);
    visit("text6", m.Text6);
    visit("text7", m.Text7);
    visit("flag", m.Flag);
    visit("optionalFlag", m.OptionalFlag);
    visit("updatedAt", m.UpdatedAt);
    visit("ownerKey", m.OwnerKey);
    visit("text8", m.Text8);
    visit("optionalInteger3", m.OptionalInteger3);
}
template <typename V> void VisitFields(const models::SectionModel& m, V& visit)
{
    visit("id", m.Id);
    visit("text1", m.Text1);
    visit("text2", m.Text2);
    visit("text3", m.Text3);
    visit("updatedAt", m.UpdatedAt);
}
template <typename V> void VisitFields(const models::DownloadModel& m, V& visit)
{
    visit("id", m.Id);
    visit("text1", m.Text1);
    visit("text2", m.Text2);
    visit("text3", m.Text3);
    visit("text4", m.Text4);
    visit("state", m.State);
    visit("text5", m.Text5);
    visit("scheduledStart", m.ScheduledStart);
    visit("scheduledStop", m.ScheduledStop);
}
template <typename V> void VisitFields(const models::ProgrammeModel& m, V& visit)
{
    visit("id", m.Id);
    visit("text1", m.Text1);
    visit("text2", m.Text2);
    visit("text3", m.Text3);
    visit("text4", m.Text4);
    visit("text5", m.Text5);
    visit("start", m.Start);
    visit("stop", m.Stop);
    visit("flag", m.Flag);
    visit("updatedAt", m.UpdatedAt);
}
template <typename V> void VisitFields(const models::LinkModel& m, V& visit)
{
    visit("id", m.Id);
    visit("stamp", m.Stamp);
    visit("text", m.Text);
    visit("updatedAt", m.UpdatedAt);
}

// Writes each field under its name.
class JsonWriter {
public:
    // Unwraps the value and calls again, so that a present key, time or tag list still reaches its
    // own overload below. An absent value keeps its name in the object, with null.
    template <typename T> void operator()(const char* name, const std::optional<T>& value)
    {
        if (value)
            (*this)(name, *value);
        else
            json_[name] = nullptr;
    }
    void operator()(const char* name, const base::Guid& value) { json_[name] = value.ToString(); }
    void operator()(const char* name, const base::DateTime& value)
    {
        json_[name] = value.ToIsoString();
    }
    void operator()(const char* name, const models::TaggedDisplayNameModel::TagList& tags)
    {
        // An object keeps its members sorted, so the tags are pairs to keep their order.
        auto list = nlohmann::json::array();
        // Each inner pair starts with a string, so the library builds an object from the braces: a
        // tag "a" with the value "b" becomes {"key":"a","values":["b"]}.
        for (const auto& [key, values] : tags)
            list.push_back({{"key", key}, {"values", values}});
        json_[name] = std::move(list);
    }
    // Takes the types nlohmann::json converts by itself, such as text, numbers and flags. The more
    // specific overloads above win for the other types.
    template <typename T> void operator()(const char* name, const T& value) { json_[name] = value; }

    std::string Text() const { return json_.dump(); }

private:
    // Starts as an object rather than null, so the text would be {} even if no field were visited.
    nlohmann::json json_ = nlohmann::json::object();
};

// Writes each field with the next field number, in the Protocol Buffers wire format.
class BinaryWriter {
public:
    explicit BinaryWriter(CodedOutputStream& out) : out_(out) {}

    // The number is taken before the test, so an absent field still uses up its number and the
    // later ones keep theirs. With text1 absent in a DisplayNameModel, text2 is still field 3.
    template <typename T> void operator()(const char*, const std::optional<T>& value)
    {
        const int number = ++number_;
        if (value)
            Write(number, *value);
    }
    // Fields that cannot be absent are left out when they hold their zero, as the format does.
    void operator()(const char*, std::int32_t value)
    {
        const int number = ++number_;
        if (value != 0)
            Write(number, value);
    }
    void operator()(const char*, bool value)
    {
        const int number = ++number_;
        if (value)
            Write(number, value);
    }
    // A time that is not optional has no zero test and is written even when its ticks are zero.
    void operator()(const char*, const base::DateTime& value) { Write(++number_, value); }

private:
    void Tag(int number, WireFormatLite::WireType type)
    {
        out_.WriteTag(WireFormatLite::MakeTag(number, type));
    }
    void Write(int number, std::int32_t value)
    {
        Tag(number, WireFormatLite::WIRETYPE_VARINT);
        // Widening to 64 bits with the sign first is how the format stores a negative int32: -1
        // becomes ten bytes. Going through an unsigned 32-bit value would give 4294967295 to a
        // reader that expects 64 bits.
        out_.WriteVarint64(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
    }
    void Write(int number, bool value)
    {
        Tag(number, WireFormatLite::WIRETYPE_VARINT);
        // The zero is reached only through a present optional flag, since the plain flag overload
        // skips false.
        out_.WriteVarint32(value ? 1 : 0);
    }
    void Write(int number, const std::string& value)
    {
        Tag(number, WireFormatLite::WIRETYPE_LENGTH_DELIMITED);
        out_.WriteVarint32(static_cast<std::uint32_t>(value.size()));
        out_.WriteString(value);
    }
    void Write(int number, const base::Guid& value)
    {
        // The bytes go out in the order ToBytes gives them, through the text overload, because
        // bytes and text share the length-delimited form.
        const auto& bytes = value.ToBytes();
        Write(number, std::string(bytes.begin(), bytes.end()));
    }
    void Write(int number, const base::DateTime& value)
    {
        std::string nested;
        {
            // The scope ends before nested is used because the coded stream hands back its unused
            // buffer space only when destroyed. Read earlier, the string could have the wrong
            // length.
            StringOutputStream buffer(&nested);
            CodedOutputStream time(&buffer);
            time.WriteTag(WireFormatLite::MakeTag(1, WireFormatLite::WIRETYPE_VARINT));
            time.WriteVarint64(static_cast<std::uint64_t>(value.Ticks()));
            // Both parts are written even at zero: ticks 0 with kind 0 give the four bytes 08 00
            // 10 00.
            time.WriteTag(WireFormatLite::MakeTag(2, WireFormatLite::WIRETYPE_VARINT));
            time.WriteVarint32(static_cast<std::uint32_t>(value.Kind()));
        }
        Write(number, nested);
    }
    void Write(int number, const models::TaggedDisplayNameModel::TagList& tags)
    {
        // One nested message per tag: its key (1) and its values (2, repeated).
        for (const auto& [key, values] : tags) {
            std::string nested;
            {
                StringOutputStream buffer(&nested);
                CodedOutputStream tag(&buffer);
                // The inner writer is used only through Write with explicit numbers, so its own
                // counter plays no part.
                BinaryWriter inner(tag);
                inner.Write(1, key);
                for (const auto& value : values)
                    inner.Write(2, value);
            }
            Write(number, nested);
        }
    }

    // Not owned; the stream has to outlive the writer.
    CodedOutputStream& out_;
    // Raised before use, so the first field gets 1. It is never reset, which is why each record
    // needs a fresh writer.
    int number_ = 0;
};

template <typename TModel> std::string JsonText(const TModel& model)
{
    JsonWriter writer;
    VisitFields(model, writer);
    return writer.Text();
}

template <typename TModel> void Binary(const TModel& model, std::ostream& stream)
{
    std::string bytes;
    {
        // As with the nested messages, bytes is complete only once the coded stream is gone, so
        // the write to the caller's stream waits until after this scope.
        StringOutputStream buffer(&bytes);
        CodedOutputStream out(&buffer);
        BinaryWriter writer(out);
        VisitFields(model, writer);
    }
    if (!stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        throw std::runtime_error("the record could not be written to the stream");
}

} // namespace

std::string ModelBodies::ToJsonText(const models::DisplayNameModel& model)
{
    return JsonText(model);
}
// Without this overload a tagged model would bind to the one for its base class and lose its tags
// without any error. The same holds for WriteBinary.
std::string ModelBodies::ToJsonText(const models::TaggedDisplayNameModel& model)
{
    return JsonText(model);
}
std::string ModelBodies::ToJsonText(const models::ChannelModel& model)
{
    return JsonText(model);
}
std::string ModelBodies::ToJsonText(const models::SectionModel& model)
{
    return JsonText(model);
}
std::string ModelBodies::ToJsonText(const models::DownloadModel& model)
{
    return JsonText(model);
}
std::string ModelBodies::ToJsonText(const models::ProgrammeModel& model)
{
    return JsonText(model);
}
std::string ModelBodies::ToJsonText(const models::LinkModel& model)
{
    return JsonText(model);
}

void ModelBodies::WriteBinary(const models::DisplayNameModel& model, std::ostream& stream)
{
    Binary(model, stream);
}
void ModelBodies::WriteBinary(const models::TaggedDisplayNameModel& model, std::ostream& stream)
{
    Binary(model, stream);
}
void ModelBodies::WriteBinary(const models::ChannelModel& model, std::ostream& stream)
{
    Binary(model, stream);
}
void ModelBodies::WriteBinary(const models::SectionModel& model, std::ostream& stream)
{
    Binary(model, stream);
}
void ModelBodies::WriteBinary(const models::DownloadModel& model, std::ostream& stream)
{
    Binary(model, stream);
}
void ModelBodies::WriteBinary(const models::ProgrammeModel& model, std::ostream& stream)
{
    Binary(model, stream);
}
void ModelBodies::WriteBinary(const models::LinkModel& model, std::ostream& stream)
{
    Binary(model, stream);
}

std::shared_ptr<HttpContent> ModelBodies::BodyFrom(std::iostream& stream, std::streampos start)
{
    // Pushes buffered output through before reading; a failure here shows up in the stream state
    // tested next. A start of -1 is what tellp gives when it fails.
    stream.flush();
    if (!stream || start == std::streampos(-1) || !stream.seekg(start))
        throw std::runtime_error("the written record cannot be read back from the stream");
    // Stream buffer iterators copy raw bytes, whereas formatted reading would skip those that look
    // like white space, such as 0x20 or 0x0A.
    const std::string bytes{std::istreambuf_iterator<char>(stream),
                            std::istreambuf_iterator<char>()};
    return std::make_shared<ByteArrayContent>(bytes, kBinaryMediaType);
}

} // namespace tavlo::net
