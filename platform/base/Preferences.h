#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace tavlo::base {

// A key-value text store in one file ("key=value" lines, escaped). Every change is written to a
// temporary file beside it, flushed to disk and renamed over the old file, so a crash mid-write
// leaves either the old or the new content, never a mixture. The file is readable by its owner
// only. Thread-safe.
class Preferences {
public:
    // Reads the file if it exists; a missing file is an empty store. Throws std::runtime_error,
    // naming the path and the reason, when the file is there but cannot be read (a folder, no
    // permission), so a later change never overwrites settings that were not read. A file whose
    // content is not a preferences file (lines without a key, control bytes) is renamed to
    // "<name>.broken-YYYYMMDD-HHMMSS" beside it and the store starts empty (BrokenCopy).
    explicit Preferences(std::filesystem::path file);
    // The store in the config folder.
    static std::filesystem::path DefaultPath();

    std::optional<std::string> Get(const std::string& key) const;
    std::string GetOr(const std::string& key, const std::string& fallback) const;
    std::optional<long long> GetInt(const std::string& key) const;
    std::optional<bool> GetBool(const std::string& key) const;
    bool Contains(const std::string& key) const;

    // Each of these writes the file before it returns; throws std::runtime_error when it can't.
    void Set(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, long long value) { Set(key, std::to_string(value)); }
    void SetBool(const std::string& key, bool value) { Set(key, value ? "true" : "false"); }
    void Remove(const std::string& key);
    void Clear();

    const std::filesystem::path& Path() const { return file_; }
    // Where an unreadable file was kept aside when this store was opened; nothing otherwise.
    const std::optional<std::filesystem::path>& BrokenCopy() const { return brokenCopy_; }
    // The one sentence that tells the user about the kept copy; empty without one.
    std::string BrokenCopyNotice() const;

private:
    void Load();
    void KeepAside();
    void Save() const;

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> values_;
    std::optional<std::filesystem::path> brokenCopy_;
};

} // namespace tavlo::base
