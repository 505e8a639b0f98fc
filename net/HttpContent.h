#pragma once

#include "net/HttpHeaders.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tavlo::net {

// The body of a request with its content headers (Content-Type and the like).
class HttpContent {
public:
    virtual ~HttpContent() = default;
    HttpHeaders& Headers() { return headers_; }
    const HttpHeaders& Headers() const { return headers_; }
    // The bytes to send. Called on the task pool when the request goes out, once per send.
    virtual std::string ReadAsBytes() const = 0;

private:
    HttpHeaders headers_;
};

// Text in UTF-8 with a media type ("application/json; charset=utf-8").
class StringContent : public HttpContent {
public:
    StringContent(std::string text, std::string mediaType);
    std::string ReadAsBytes() const override { return text_; }

private:
    std::string text_;
};

// Raw bytes; no media type unless one is given.
class ByteArrayContent : public HttpContent {
public:
    explicit ByteArrayContent(std::string bytes, std::string mediaType = {});
    std::string ReadAsBytes() const override { return bytes_; }

private:
    std::string bytes_;
};

// The bytes of a file, read when the request goes out. Throws std::runtime_error naming the
// file when it cannot be read.
class FileContent : public HttpContent {
public:
    explicit FileContent(std::filesystem::path path);
    std::string ReadAsBytes() const override;

private:
    std::filesystem::path path_;
};

// multipart/form-data with the given boundary.
class MultipartFormDataContent : public HttpContent {
public:
    explicit MultipartFormDataContent(std::string boundary);
    void Add(std::shared_ptr<HttpContent> content, std::string name);
    void Add(std::shared_ptr<HttpContent> content, std::string name, std::string fileName);
    std::string ReadAsBytes() const override;
    const std::string& Boundary() const { return boundary_; }

private:
    struct Part {
        std::shared_ptr<HttpContent> content;
        std::string name;
        std::optional<std::string> fileName;
    };
    std::string boundary_;
    std::vector<Part> parts_;
};

} // namespace tavlo::net
