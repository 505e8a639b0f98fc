/*
 * Reads one folder into a sorted list for the chooser: subfolders first, then the files that pass
 * the type filter. Read() skips dot names and anything that is neither a folder nor a regular
 * file, and asks Accepts() about each file unless all are wanted. A folder that cannot be opened
 * or walked to its end gives a listing marked unreadable, without entries.
 */
#include "platform/ui/files/FolderListing.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <system_error>

namespace tavlo::ui {

namespace {

char ListingLower(char c)
{
    // The cast matters: tolower is undefined for negative values, which UTF-8 bytes can be where
    // char is signed.
    return char(std::tolower(static_cast<unsigned char>(c)));
}

// A wildcard match without regard to ASCII letter case: "*" any run, "?" any one character.
bool MatchesFilePattern(std::string_view name, std::string_view pattern)
{
    std::size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || ListingLower(pattern[p]) == ListingLower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last star takes one more character and matching restarts after it.
            // With "*.txt" and "a.b.txt", the first dot matches but "b" does not, so the star
            // grows to "a.b".
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool IsFilePattern(const std::string& type)
{
    // Types with a slash, such as "text/plain", cannot be matched against names.
    return type.find('/') == std::string::npos && !type.empty();
}

bool ListingNameBefore(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return ListingLower(x) < ListingLower(y);
    });
}

} // namespace

bool FolderListing::Accepts(const std::string& fileName, const std::vector<std::string>& types)
{
    bool anyPattern = false;
    for (const auto& type : types) {
        if (!IsFilePattern(type))
            continue;
        anyPattern = true;
        if (MatchesFilePattern(fileName, type))
            return true;
    }
    // A list without patterns accepts every name, so MIME types alone filter nothing.
    return !anyPattern;
}

FolderListing FolderListing::Read(const std::filesystem::path& folder,
                                  const std::vector<std::string>& types, bool allFiles)
{
    FolderListing listing;
    listing.folder = folder;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) {
        listing.readable = false;
        return listing;
    }
    std::vector<Entry> folders, files;
    // A failed increment turns the iterator into the end one, so the error is checked again after
    // the loop.
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            break;
        const auto name = it->path().filename().string();
        if (name.empty() || name.front() == '.')
            continue;
        // Kept apart from error, so one bad entry, such as a broken link, does not make the whole
        // folder unreadable.
        std::error_code entryError;
        // Links are followed: a link to a folder is entered like the folder.
        if (it->is_directory(entryError)) {
            folders.push_back({name, it->path(), true, 0});
            continue;
        }
        if (!it->is_regular_file(entryError) || (!allFiles && !Accepts(name, types)))
            continue;
        const auto size = it->file_size(entryError);
        // A file whose size cannot be read is still listed, with size 0.
        files.push_back({name, it->path(), false, entryError ? 0 : size});
    }
    if (error) {
        listing.readable = false;
        return listing;
    }
    auto byName = [](const Entry& a, const Entry& b) { return ListingNameBefore(a.name, b.name); };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    listing.entries = std::move(folders);
    listing.entries.insert(listing.entries.end(), std::make_move_iterator(files.begin()),
                           std::make_move_iterator(files.end()));
    return listing;
}

} // namespace tavlo::ui
