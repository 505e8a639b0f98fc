/*
 * Produces request bodies from text, bytes, files or several named parts, each setting the content
 * headers that describe it. Bytes are made only when ReadAsBytes is called, and a multipart body
 * calls it on its parts in turn, so the whole body is assembled in memory.
 */
#include "net/HttpContent.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tavlo::net {

namespace {
// Quotes, backslashes and control characters cannot appear inside a quoted header parameter.
std::string QuotedParameter(std::string_view value)
{
    std::string out;
    // The cast keeps UTF-8 bytes, which are negative where char is signed, from counting as
    // control characters. The name a"b.txt becomes a_b.txt.
    for (const char c : value)
        out +=
            (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '_' : c;
    return out;
}
} // namespace

StringContent::StringContent(std::string text, std::string mediaType) : text_(std::move(text))
{
    Headers().Set("Content-Type", mediaType + "; charset=utf-8");
}

ByteArrayContent::ByteArrayContent(std::string bytes, std::string mediaType)
    : bytes_(std::move(bytes))
{
    if (!mediaType.empty())
        Headers().Set("Content-Type", std::move(mediaType));
}

FileContent::FileContent(std::filesystem::path path) : path_(std::move(path))
{}

std::string FileContent::ReadAsBytes() const
{
    // Binary mode prevents line-end translation, so the bytes sent match the file.
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read the file " + path_.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

MultipartFormDataContent::MultipartFormDataContent(std::string boundary)
    : boundary_(std::move(boundary))
{
    // The boundary is inserted as given and must not occur inside the bytes of a part.
    Headers().Set("Content-Type", "multipart/form-data; boundary=\"" + boundary_ + "\"");
}

void MultipartFormDataContent::Add(std::shared_ptr<HttpContent> content, std::string name)
{
    // Without a file name the filename parameter is omitted, whereas an empty one would be written
    // as filename="".
    parts_.push_back(Part{std::move(content), std::move(name), std::nullopt});
}

void MultipartFormDataContent::Add(std::shared_ptr<HttpContent> content, std::string name,
                                   std::string fileName)
{
    parts_.push_back(Part{std::move(content), std::move(name), std::move(fileName)});
}

std::string MultipartFormDataContent::ReadAsBytes() const
{
    std::string body;
    for (const auto& part : parts_) {
        body += "--" + boundary_ + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + QuotedParameter(part.name) + "\"";
        if (part.fileName)
            body += "; filename=\"" + QuotedParameter(*part.fileName) + "\"";
        body += "\r\n";
        // The part's own headers follow its disposition, and the empty line after them marks where
        // its bytes begin.
        for (const auto& [name, value] : part.content->Headers().Fields())
            body += name + ": " + value + "\r\n";
        body += "\r\n";
        body += part.content->ReadAsBytes();
        body += "\r\n";
    }
    // The trailing "--" closes the body; with no parts, this line is the whole body.
    body += "--" + boundary_ + "--\r\n";
    return body;
}

} // namespace tavlo::net
