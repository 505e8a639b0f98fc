// A child process for the playlist fault tests: it adds or reloads one local playlist file
// through the playlist road over a database folder, and meanwhile either counts the database's
// writes, kills itself with SIGKILL at a chosen write, or runs under a file size limit so that
// the disk is "full". The tests run it with fork and exec, so that it starts with threads of its
// own, and inspect the folder afterwards.
//
//   tavlo_playlist_fault_child count <folder> <file>          prints the writes of the run
//   tavlo_playlist_fault_child kill <folder> <file> <write>   SIGKILL at that write
//   tavlo_playlist_fault_child full <folder> <file> <bytes>   files may grow by that many bytes
//
// Exit codes: 0 the playlist was stored, 3 the road reported a failure (its reason on stdout).

#include "core/app/tests/PlaylistStack.h"
#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/mvvm/RecordingDialogService.h"

#include <sqlite3.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace tavlo;

std::atomic<long> writes{0};
long killAt = -1;

sqlite3_syscall_ptr originalWrite = nullptr;
sqlite3_syscall_ptr originalPwrite = nullptr;
sqlite3_syscall_ptr originalPwrite64 = nullptr;

void CountWrite()
{
    if (++writes == killAt)
        std::raise(SIGKILL);
}

ssize_t CountingWrite(int fd, const void* data, size_t size)
{
    CountWrite();
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(originalWrite)(fd, data, size);
}

ssize_t CountingPwrite(int fd, const void* data, size_t size, off_t offset)
{
    CountWrite();
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(originalPwrite)(
        fd, data, size, offset);
}

ssize_t CountingPwrite64(int fd, const void* data, size_t size, off64_t offset)
{
    CountWrite();
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off64_t)>(originalPwrite64)(
        fd, data, size, offset);
}

// Every write of SQLite's file layer passes the counter.
void CountDatabaseWrites()
{
    sqlite3_initialize();
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    auto hook = [vfs](const char* name, sqlite3_syscall_ptr& original, sqlite3_syscall_ptr hook) {
        original = vfs->xGetSystemCall(vfs, name);
        if (original)
            vfs->xSetSystemCall(vfs, name, hook);
    };
    hook("write", originalWrite, reinterpret_cast<sqlite3_syscall_ptr>(&CountingWrite));
    hook("pwrite", originalPwrite, reinterpret_cast<sqlite3_syscall_ptr>(&CountingPwrite));
    hook("pwrite64", originalPwrite64, reinterpret_cast<sqlite3_syscall_ptr>(&CountingPwrite64));
}

class SilentNotifications : public models::INotificationSink {
public:
    async::Task<void> ShowAsync(models::NotificationMessage, async::CancellationToken) override
    {
        co_return;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s count|kill|full <folder> <file> [number]\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const long number = argc == 5 ? std::atol(argv[4]) : 0;
    app::testing::PlaylistStack::Parts parts;
    parts.Folder = argv[2];
    parts.Loggers = std::make_shared<base::RecordingLoggerFactory>();
    parts.Clock = std::make_shared<base::SystemClock>();
    parts.Messages = std::make_shared<base::Messenger>();
    parts.Notifier = std::make_shared<SilentNotifications>();
    parts.Dialogs = std::make_shared<mvvm::RecordingDialogService>();
    parts.TextTrigger = std::make_shared<app::PlaylistTextInbox>();
    app::testing::PlaylistStack stack(parts);
    // The database is opened (and its tables made) before the fault is armed.
    async::SyncWait(stack.repository->GetPlaylistsAsync({}));

    CountDatabaseWrites();
    if (mode == "kill") {
        killAt = number;
    } else if (mode == "full") {
        std::signal(SIGXFSZ, SIG_IGN);
        std::uintmax_t largest = 0;
        for (const auto& file : std::filesystem::directory_iterator(parts.Folder))
            if (file.is_regular_file())
                largest = std::max(largest, file.file_size());
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(largest + number);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            std::perror("setrlimit");
            return 2;
        }
    } else if (mode != "count") {
        std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
        return 2;
    }
    writes = 0;
    models::ServiceRecordK playlist;
    playlist.Text1 = "Fault";
    playlist.Text3 = argv[3];
    const auto outcome = async::SyncWait(stack.coordinator->AddOrReloadAsync(playlist, {}));
    if (mode == "count")
        std::printf("%ld\n", writes.load());
    else
        std::printf("%s\n", outcome.Reason.c_str());
    std::fflush(stdout);
    return outcome.Loaded() ? 0 : 3;
}
