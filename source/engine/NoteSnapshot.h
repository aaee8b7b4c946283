#pragma once

#include "engine/PreviewNote.h"

#include <atomic>

namespace tollvane
{
// One published, immutable note list.
//
// The message thread publishes and reads shared pointers. One real-time reader (the audio thread)
// borrows the current list without touching a reference count, without a lock and without a
// loop, and never frees a list: a replaced list stays in `retired` until the writer sees that the
// reader cannot be holding it, and is freed then, on the writer's thread.
class NoteSnapshot
{
public:
    NoteSnapshot();
    ~NoteSnapshot();

    // Message thread. A null list publishes an empty one.
    void publish (NoteListPtr list);
    NoteListPtr load() const;

    // Audio thread: borrows the current list for the lifetime of the scope.
    class RealtimeRead
    {
    public:
        explicit RealtimeRead (NoteSnapshot& snapshot) noexcept;
        ~RealtimeRead() noexcept;
        const NoteList& notes() const noexcept { return *list; }

        RealtimeRead (const RealtimeRead&) = delete;
        RealtimeRead& operator= (const RealtimeRead&) = delete;

    private:
        NoteSnapshot& owner;
        const NoteList* list;
    };

    NoteSnapshot (const NoteSnapshot&) = delete;
    NoteSnapshot& operator= (const NoteSnapshot&) = delete;

private:
    void releaseRetiredLists();

    NoteListPtr published;
    std::vector<NoteListPtr> retired;
    std::atomic<const NoteList*> current { nullptr };
    std::atomic<const NoteList*> readerHolds { nullptr };
};
} // namespace tollvane
