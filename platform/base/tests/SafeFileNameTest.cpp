#include "platform/base/SafeFileName.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tavlo::base {
namespace {

struct NameCase {
    std::string given;
    std::string expected;
};

TEST(SafeFileNameTest, ReducesToOneSafeComponent)
{
    const std::vector<NameCase> cases = {
        {"film.mp4", "film.mp4"}, {"/etc/passwd", "_etc_passwd"},
        {"..", "download"},       {"../../x", "_.._x"},
        {"a\\b", "a_b"},          {"bad\nname\t.ts", "badname.ts"},
        {"  .hidden ", "hidden"}, {"", "download"},
        {"\x01\x02", "download"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeFileName::Sanitize(c.given), c.expected) << c.given;
    const std::string longName = std::string(300, 'x') + ".mkv";
    const auto cut = SafeFileName::Sanitize(longName);
    EXPECT_EQ(cut.size(), SafeFileName::kMaxBytes);
    EXPECT_TRUE(cut.ends_with(".mkv"));
    // Never splits a two-byte character.
    const std::string umlauts = [] {
        std::string s;
        for (int i = 0; i < 150; ++i)
            s += "ü";
        return s;
    }();
    const auto cutUtf8 = SafeFileName::Sanitize(umlauts);
    EXPECT_LE(cutUtf8.size(), SafeFileName::kMaxBytes);
    EXPECT_EQ(cutUtf8.size() % 2, 0u);
}

TEST(SafeFileNameTest, CreateExclusiveNeverReplacesAFile)
{
    tavlo::testing::TempDir folder;
    std::ofstream(folder / "film.mp4") << "kept";

    const auto second = SafeFileName::CreateExclusive(folder / "film.mp4");
    const auto third = SafeFileName::CreateExclusive(folder / "film.mp4");

    EXPECT_EQ(second, folder / "film (2).mp4");
    EXPECT_EQ(third, folder / "film (3).mp4");
    std::ifstream kept(folder / "film.mp4");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "kept");
    EXPECT_THROW(SafeFileName::CreateExclusive(folder / "missing" / "x.ts"), std::runtime_error);
}

} // namespace
} // namespace tavlo::base
