/*
 * Two threads share the work here: the reading thread keys groups and entries and gathers them
 * into the part being filled, while the writing thread takes filled parts from a queue and stores
 * them one at a time. One mutex guards the queue, the closed mark and the failure, and one
 * condition variable signals in both directions. The part being filled belongs to the reading
 * thread alone and needs no lock. Finish has to be called for the last, partly filled part to be
 * stored.
 */
#include "core/app/playlists/StagedContentWriter.h"

#include "core/models/OwnerRecordFields.h"
#include "platform/async/WaitOnThisThread.h"

namespace tavlo::app {

namespace {

// Parts waiting for the writing thread before the reading waits for it.
constexpr std::size_t kMostWaitingParts = 2;

} // namespace

StagedContentWriter::StagedContentWriter(std::shared_ptr<data::PlaylistContentStaging> staging,
                                         base::Guid playlist, async::CancellationToken token,
                                         std::size_t partSize)
    : staging_(std::move(staging)), playlist_(playlist), token_(std::move(token)),
      partSize_(partSize == 0 ? 1 : partSize)
{
    // Started in the body, once the fields the thread reads are set up.
    writer_ = std::thread([this] { WriteParts(); });
}

StagedContentWriter::~StagedContentWriter()
{
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        // With the queue empty and closed the thread returns at its next look; a write already
        // under way is still waited for by the join.
        waiting_.clear();
    }
    changed_.notify_all();
    if (writer_.joinable())
        writer_.join();
}

void StagedContentWriter::OnGroup(std::optional<std::string> name)
{
    ThrowIfWriteFailed();
    models::ServiceRecordM group;
    group.Id = base::Guid::NewSequential();
    models::Title(group) = std::move(name);
    models::ParentId(group) = playlist_;
    groups_.push_back(group);
    // A group reaches the staging in the order it came, even one that gets no entry.
    part_.push_back(data::PlaylistContentGroup{std::move(group), {}});
    lastGroup_ = groups_.size() - 1;
}

data::PlaylistContentGroup& StagedContentWriter::SegmentFor(std::size_t group)
{
    // A group split over parts is repeated with the same key: with a part size of 2, a group of 3
    // entries gives 2 in one part and a new segment with 1 in the next.
    if (part_.empty() || lastGroup_ != group) {
        part_.push_back(data::PlaylistContentGroup{groups_.at(group), {}});
        lastGroup_ = group;
    }
    return part_.back();
}

void StagedContentWriter::OnEntries(std::span<GroupedEntry> entries)
{
    ThrowIfWriteFailed();
    for (auto& grouped : entries) {
        auto& entry = grouped.Entry;
        entry.Id = base::Guid::NewSequential();
        models::PlaylistId(entry) = playlist_;
        models::Position(entry) = position_++;
        SegmentFor(grouped.Group).Items.push_back(std::move(entry));
        ++entryCount_;
        if (++partEntries_ >= partSize_)
            HandOver();
    }
}

void StagedContentWriter::HandOver()
{
    if (part_.empty())
        return;
    std::unique_lock lock(mutex_);
    // A failure ends the wait too, since the writing thread has then stopped and would not make
    // room.
    changed_.wait(lock,
                  [this] { return waiting_.size() < kMostWaitingParts || failure_ || closed_; });
    if (failure_)
        std::rethrow_exception(failure_);
    waiting_.push_back(std::move(part_));
    lock.unlock();
    changed_.notify_all();
    part_ = {};
    partEntries_ = 0;
}

void StagedContentWriter::Finish()
{
    HandOver();
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
    if (writer_.joinable())
        writer_.join();
    // The last part may fail after HandOver has looked, so the failure is read again once the
    // thread has ended.
    ThrowIfWriteFailed();
}

void StagedContentWriter::WriteParts()
{
    for (;;) {
        Part part;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !waiting_.empty() || closed_; });
            // Reached empty only when closed, so parts queued before Finish are still written.
            if (waiting_.empty())
                return;
            part = std::move(waiting_.front());
            waiting_.pop_front();
        }
        changed_.notify_all();
        try {
            async::WaitOnThisThread(staging_->WriteAsync(std::move(part), token_));
        } catch (...) {
            // Kept for the reading thread; an exception leaving a thread's function would end the
            // program.
            std::lock_guard lock(mutex_);
            failure_ = std::current_exception();
            waiting_.clear();
            changed_.notify_all();
            return;
        }
    }
}

void StagedContentWriter::ThrowIfWriteFailed()
{
    std::lock_guard lock(mutex_);
    if (failure_)
        std::rethrow_exception(failure_);
}

} // namespace tavlo::app
