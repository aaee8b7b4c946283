#include "engine/NoteSnapshot.h"

#include <algorithm>

namespace tollvane
{
namespace
{
    // Marks the moment between the reader announcing a read and naming the list it took.
    const NoteList readerBusyMarker;
} // namespace

NoteSnapshot::NoteSnapshot()
{
    retired.reserve (8);
    publish (nullptr);
}

NoteSnapshot::~NoteSnapshot() = default;

void NoteSnapshot::publish (NoteListPtr list)
{
    if (list == nullptr)
        list = std::make_shared<const NoteList>();

    if (published != nullptr)
        retired.push_back (std::move (published));

    published = std::move (list);
    current.store (published.get(), std::memory_order_seq_cst);
    releaseRetiredLists();
}

NoteListPtr NoteSnapshot::load() const { return published; }

void NoteSnapshot::releaseRetiredLists()
{
    // Sequentially consistent with the reader's announce-then-load, so either the reader sees the
    // new list or this sees the reader's announcement and keeps everything for now.
    const auto* held = readerHolds.load (std::memory_order_seq_cst);
    if (held == &readerBusyMarker)
        return;

    retired.erase (std::remove_if (retired.begin(),
                                   retired.end(),
                                   [held] (const NoteListPtr& list)
                                   { return list.get() != held; }),
                   retired.end());
}

NoteSnapshot::RealtimeRead::RealtimeRead (NoteSnapshot& snapshot) noexcept : owner (snapshot)
{
    owner.readerHolds.store (&readerBusyMarker, std::memory_order_seq_cst);
    list = owner.current.load (std::memory_order_seq_cst);
    owner.readerHolds.store (list, std::memory_order_seq_cst);
}

NoteSnapshot::RealtimeRead::~RealtimeRead() noexcept
{
    owner.readerHolds.store (nullptr, std::memory_order_release);
}
} // namespace tollvane
