#pragma once

#include <QtEndian>
#include <QtGlobal>

// Where the header page of an index file keeps its numbers (index_file.h
// describes them), for the files that read and write it.
namespace dbf::nsx::layout {

constexpr int kPageSizeOffset = 8;
constexpr int kChecksumOffset = 12;
constexpr int kStampOffset = 16;
constexpr int kCountOffset = 24;
constexpr int kPageCountOffset = 32;
constexpr int kFreeHeadOffset = 36;
constexpr int kTagCountOffset = 40;
constexpr int kDefinitionsSizeOffset = 44;
constexpr int kTreeStampOffset = 48;
constexpr int kSlotsOffset = 64;
constexpr int kSlotSize = 16;
constexpr int kMaxTags = 64;
constexpr int kDefinitionsOffset = kSlotsOffset + kSlotSize * kMaxTags;

template <typename T>
T readLe(const char* p) {
  return qFromLittleEndian<T>(p);
}

}  // namespace dbf::nsx::layout
