#include "net/HttpContent.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tavlo::net {
namespace {

TEST(MultipartFormDataContentTest, BytesOnTheWire)
{
    tavlo::testing::TempDir folder;
    std::ofstream(folder / "a.bin", std::ios::binary) << std::string("x\0y", 3);
    MultipartFormDataContent form("b0undary");
    form.Add(std::make_shared<StringContent>("hello", "text/plain"), "description");
    form.Add(std::make_shared<FileContent>(folder / "a.bin"), "file", "we\"ird\r\n.bin");
    const std::string expected = "--b0undary\r\n"
                                 "Content-Disposition: form-data; name=\"description\"\r\n"
                                 "Content-Type: text/plain; charset=utf-8\r\n"
                                 "\r\n"
                                 "hello\r\n"
                                 "--b0undary\r\n"
                                 "Content-Disposition: form-data; name=\"file\"; "
                                 "filename=\"we_ird__.bin\"\r\n"
                                 "\r\n" +
                                 std::string("x\0y", 3) +
                                 "\r\n"
                                 "--b0undary--\r\n";
    EXPECT_EQ(form.ReadAsBytes(), expected);
    EXPECT_EQ(form.Headers().Get("Content-Type"), "multipart/form-data; boundary=\"b0undary\"");
}

TEST(FileContentTest, MissingFileNamesThePath)
{
    FileContent content("/nonexistent/tavlo/file.bin");
    try {
        content.ReadAsBytes();
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/tavlo/file.bin"), std::string::npos);
    }
}

} // namespace
} // namespace tavlo::net
