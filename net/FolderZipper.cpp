/*
 * Packs a folder into a zip archive by way of a temporary copy. ZipFolder checks the paths, has
 * CopyFolder duplicate the source into the working folder with text logs redacted, then lets
 * AddFolder enter the copy into a libzip archive. The archive is built from the copy alone, so
 * unredacted log lines stay out of it. Whether or not this succeeds, the copy is removed at the
 * end; the outcome is the returned flag together with zipPath.
 */
#include "net/FolderZipper.h"

#include "platform/base/AsciiText.h"
#include "platform/base/OwnerOnlyFiles.h"
#include "platform/base/Redaction.h"
#include "platform/base/SafeFileName.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace tavlo::net {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kBufferSize = 4096;

// Decides which files are redacted line by line; the others are copied byte for byte. Case does
// not matter, so "Trace.LOG" is a text log.
bool IsTextLog(const fs::path& path)
{
    const auto extension = base::ToLowerAscii(path.extension().string());
    return extension == ".log" || extension == ".txt";
}

// True when `inner` is `outer` or lies below it.
bool IsWithin(const fs::path& inner, const fs::path& outer)
{
    // Compares whole path components, so "/a/bc" does not count as lying within "/a/b". An empty
    // component, left by a trailing slash, is skipped.
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty())
            continue;
        if (i == inner.end() || *i != *o)
            return false;
    }
    return true;
}

void CopyFile(const fs::path& from, const fs::path& to)
{
    std::ifstream in(from, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + from.string());
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot write " + to.string());
    if (IsTextLog(from)) {
        // Log lines may carry stream addresses with credentials: never ship them.
        std::string line;
        // getline removes the line break. It is put back unless the line ended at the end of the
        // file, so a last line without a break stays without one.
        while (std::getline(in, line)) {
            out << base::RedactText(line);
            if (!in.eof())
                out << '\n';
        }
    } else {
        std::array<char, kBufferSize> buffer{};
        // The last, short read sets the failure state but still delivers bytes, hence the test of
        // gcount: 5000 bytes arrive as 4096 and 904.
        while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0)
            out.write(buffer.data(), in.gcount());
    }
    // Flushing here brings late write errors to light; the destructor would swallow them.
    if (!out.flush())
        throw std::runtime_error("cannot write " + to.string());
}

void CopyFolder(const fs::path& source, const fs::path& target)
{
    // Leftovers of an earlier run would otherwise end up in the archive.
    fs::remove_all(target);
    base::OwnerOnlyFiles::CreateFolder(target);
    for (auto it = fs::recursive_directory_iterator(source);
         it != fs::recursive_directory_iterator(); ++it) {
        // Links could lead out of the folder: they are not part of it.
        if (it->is_symlink())
            continue;
        // Keeps the place below the source: "a/b.log" there becomes "a/b.log" under the target.
        // The iterator visits a folder before its contents, so the parent already exists.
        const auto mapped = target / it->path().lexically_relative(source);
        if (it->is_directory())
            base::OwnerOnlyFiles::CreateFolder(mapped);
        else if (it->is_regular_file())
            CopyFile(it->path(), mapped);
    }
}

// Owns the open archive until zip_close succeeds. When an exception leaves the scope earlier, the
// destructor discards the pending changes.
struct Archive {
    zip_t* handle = nullptr;
    ~Archive()
    {
        if (handle)
            zip_discard(handle);
    }
    // Reads the error text from the handle, so it may be called only while the archive is open.
    [[noreturn]] void Fail(std::string_view what) const
    {
        throw std::runtime_error(std::string(what) + ": " + zip_strerror(handle));
    }
};

std::time_t LastWriteTime(const fs::path& path)
{
    const auto written = fs::last_write_time(path);
    const auto system = std::chrono::file_clock::to_sys(written);
    return std::chrono::system_clock::to_time_t(system);
}

// Adds the files of one folder and then descends into its subfolders. `root` stays the same
// through the recursion, which gives entry names relative to the top. Folders get no entries of
// their own, so empty ones do not appear.
void AddFolder(const fs::path& folder, const fs::path& root, Archive& archive,
               base::ILogger& logger)
{
    logger.Debug("Zipping the folder {}", folder.string());
    std::vector<fs::path> files;
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_symlink())
            continue;
        if (entry.is_directory())
            folders.push_back(entry.path());
        else if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    // Directory iteration has no defined order; sorting makes the order of the entries repeatable.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const auto& file : files) {
        logger.Debug("Zipping the file {}", file.string());
        const auto name = file.lexically_relative(root).generic_string();
        // 0 and -1 select the whole file. libzip reads it only in zip_close, so the copy has to
        // exist until then.
        zip_source_t* source = zip_source_file(archive.handle, file.c_str(), 0, -1);
        if (source == nullptr)
            archive.Fail("cannot read " + file.string());
        const auto index = zip_file_add(archive.handle, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A successful zip_file_add takes over the source; after a failure it still belongs to
            // the caller.
            zip_source_free(source);
            archive.Fail("cannot add " + name);
        }
        const auto entry = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(archive.handle, entry, ZIP_CM_DEFLATE,
                                     FolderZipper::kCompressionLevel) < 0 ||
            zip_file_set_mtime(archive.handle, entry, LastWriteTime(file), 0) < 0)
            archive.Fail("cannot set up the entry " + name);
    }
    for (const auto& sub : folders)
        AddFolder(sub, root, archive, logger);
}

// libzip writes no file for an archive without entries; an empty archive is only its end record.
void WriteEmptyArchive(const fs::path& path)
{
    static constexpr std::array<char, 22> kEndRecord{'P', 'K', 5, 6};
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(kEndRecord.data(), kEndRecord.size());
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace

FolderZipper::FolderZipper(std::shared_ptr<ZipFolderProvider> folders,
                           std::shared_ptr<base::ILogger> logger)
    : folders_(std::move(folders)), logger_(std::move(logger))
{}

bool FolderZipper::ZipFolder(std::string zipFileName, std::string& zipPath)
{
    return ZipFolder(folders_->SourceFolder(), std::move(zipFileName), zipPath);
}

bool FolderZipper::ZipFolder(std::string sourceFolder, std::string zipFileName,
                             std::string& zipPath)
{
    const auto started = std::chrono::steady_clock::now();
    auto source = fs::path(sourceFolder).lexically_normal();
    // "logs/" names the folder "logs" as well.
    if (!source.has_filename() && source.has_parent_path() && source != source.root_path())
        source = source.parent_path();
    // Thrown before the try block, so this error reaches the caller, whereas the failures inside
    // it are logged and give false.
    if (!source.has_filename() || source.filename() == "..")
        throw std::invalid_argument("the folder to zip has no name: '" + sourceFolder + "'");

    const fs::path working(folders_->WorkingFolder());
    const auto copy = working / source.filename();
    const auto archivePath = working / base::SafeFileName::Sanitize(zipFileName, "archive.zip");
    zipPath = archivePath.string();
    logger_->Info("Zipping {} into {}", source.string(), zipPath);

    bool written = false;
    bool copied = false;
    try {
        // Resolves links, so that an overlap hidden behind one is found, and accepts a working
        // folder that does not exist yet.
        const auto realSource = fs::weakly_canonical(source);
        const auto realWorking = fs::weakly_canonical(working);
        // The copy and its removal would otherwise run over the source itself.
        if (IsWithin(realSource, realWorking) || IsWithin(realWorking, realSource))
            throw std::invalid_argument("the working folder " + realWorking.string() +
                                        " overlaps the folder to zip " + realSource.string());
        base::OwnerOnlyFiles::CreateFolder(working);
        if (fs::exists(archivePath)) {
            logger_->Info("Replacing the archive {}", zipPath);
            fs::remove(archivePath);
        }
        // Set before copying, so that a half-made copy is removed too. It stays false when the
        // overlap check throws, which keeps the cleanup from deleting a folder this call did not
        // make.
        copied = true;
        CopyFolder(source, copy);

        Archive archive;
        int error = 0;
        // With ZIP_EXCL an existing file is an error, which is why the old archive is removed
        // first.
        archive.handle = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
        if (archive.handle == nullptr) {
            zip_error_t detail;
            // Without a handle the message has to come from the bare error code. It is copied into
            // a string before zip_error_fini releases the detail.
            zip_error_init_with_code(&detail, error);
            const std::string message = zip_error_strerror(&detail);
            zip_error_fini(&detail);
            throw std::runtime_error("cannot create " + zipPath + ": " + message);
        }
        AddFolder(copy, copy, archive, *logger_);
        // Counted before zip_close, which frees the handle when it succeeds.
        const bool empty = zip_get_num_entries(archive.handle, 0) == 0;
        if (zip_close(archive.handle) < 0)
            archive.Fail("cannot write " + zipPath);
        // The handle is gone after a successful close; clearing it keeps the destructor from
        // discarding it again. After a failed close it is still valid for Fail and the destructor.
        archive.handle = nullptr;
        if (empty)
            WriteEmptyArchive(archivePath);
        written = true;
    } catch (...) {
        logger_->Error(std::current_exception(), "Zipping " + source.string() + " failed");
        // The path was filled in before the work began, so a failure has to take it back.
        zipPath.clear();
    }
    // The overloads with an error code do not throw for file system errors, so a failed cleanup
    // leaves the result as it is.
    std::error_code ignored;
    if (copied && fs::exists(copy, ignored))
        fs::remove_all(copy, ignored);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    logger_->Info("Zipping {} took {} ms", source.string(), elapsed.count());
    return written;
}

} // namespace tavlo::net
