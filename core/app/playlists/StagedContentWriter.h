#pragma once

#include "core/app/playlists/IPlaylistEntrySink.h"
#include "core/data/PlaylistContentStaging.h"
#include "platform/async/Cancellation.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tavlo::app {

// Stores a playlist's entries while it is read: keys the groups and entries as they come (new
// time-ordered keys, the playlist's key, positions in the order they came, which a staging that
// numbers group by group replaces) and hands them to the
// staging in parts of a few thousand entries. A thread of its own writes each part while the
// reading goes on; at most two parts wait for it, so memory stays that of a few parts whatever
// the playlist's size. A failed write ends the reading at its next batch; Finish reports it.
// Used from one reading thread.
class StagedContentWriter : public IPlaylistEntrySink {
public:
    static constexpr std::size_t kPartSize = 4096;

    StagedContentWriter(std::shared_ptr<data::PlaylistContentStaging> staging, base::Guid playlist,
                        async::CancellationToken token, std::size_t partSize = kPartSize);
    // Stops the writing thread; a part not yet written is dropped.
    ~StagedContentWriter() override;
    StagedContentWriter(const StagedContentWriter&) = delete;
    StagedContentWriter& operator=(const StagedContentWriter&) = delete;

    void OnGroup(std::optional<std::string> name) override;
    void OnEntries(std::span<GroupedEntry> entries) override;

    // Writes what is left and waits for the writing thread. Throws the first write's failure.
    void Finish();

    std::size_t GroupCount() const { return groups_.size(); }
    std::size_t EntryCount() const { return entryCount_; }

private:
    using Part = std::vector<data::PlaylistContentGroup>;

    // The part being filled: segments of consecutive entries of one group.
    data::PlaylistContentGroup& SegmentFor(std::size_t group);
    void HandOver();
    void WriteParts();
    void ThrowIfWriteFailed();

    std::shared_ptr<data::PlaylistContentStaging> staging_;
    base::Guid playlist_;
    async::CancellationToken token_;
    std::size_t partSize_;
    // The groups' records, keyed, in the order they came.
    std::vector<models::ServiceRecordM> groups_;
    Part part_;
    std::size_t partEntries_ = 0;
    std::size_t lastGroup_ = 0;
    std::size_t entryCount_ = 0;
    std::int32_t position_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Part> waiting_;
    bool closed_ = false;
    std::exception_ptr failure_;
    std::thread writer_;
};

} // namespace tavlo::app
