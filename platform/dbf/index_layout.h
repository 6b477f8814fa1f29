#pragma once

#include <QtEndian>
#include <QtGlobal>

// Where the header of an index file keeps its numbers (index_file.h
// describes them), for the files that read and write it.
namespace dbf::nsx::layout {

constexpr int kPageSizeOffset = 8;
constexpr int kChecksumOffset = 12;
constexpr int kFileIdOffset = 16;
// From here on the header changes with the index; before, only when a tag
// is added.
constexpr int kStampOffset = 24;
constexpr int kCountOffset = 32;
constexpr int kPageCountOffset = 40;
constexpr int kFreeHeadOffset = 44;
constexpr int kTagCountOffset = 48;
constexpr int kDefinitionsSizeOffset = 52;
constexpr int kTreeStampOffset = 56;
constexpr int kJournalPageOffset = 64;
constexpr int kJournalPagesOffset = 68;
constexpr int kJournalEndOffset = 72;
constexpr int kPendingCountOffset = 76;
constexpr int kJournalSeqOffset = 80;
constexpr int kJournalBaseOffset = 88;
constexpr int kPendingOffset = 96;
constexpr int kMaxPending = 16;
constexpr int kSlotsOffset = kPendingOffset + 4 * kMaxPending;
constexpr int kSlotSize = 16;
constexpr int kMaxTags = 64;
constexpr int kDefinitionsOffset = kSlotsOffset + kSlotSize * kMaxTags;
// The last byte of the last tag slot, which no tag's roots reach: 1 while a
// writer holds the way in to the index lock and waits for readers to leave.
constexpr int kWriterWaitingOffset = kDefinitionsOffset - 1;

// The first version of the format: 8 KiB pages of keys stored whole. Its
// tag definitions are read, to build its tags again in the new format.
namespace v1 {
constexpr int kPageSize = 8192;
constexpr int kTagCountOffset = 40;
constexpr int kDefinitionsSizeOffset = 44;
constexpr int kDefinitionsOffset = 1088;
}  // namespace v1

template <typename T>
T readLe(const char* p) {
  return qFromLittleEndian<T>(p);
}

}  // namespace dbf::nsx::layout
