#pragma once

#include <QtEndian>
#include <QtGlobal>

#include <cstring>

namespace dbf {

class DataFile;

// The first page of a file mapped into memory, where the file lies on a
// local disk: there every process reads the very pages others write, so a
// look at a few bytes of a header costs no system call. On any other file
// system (a network share, where a mapping may show what the client cached)
// nothing is mapped and the file is read as before. The file must never
// shrink below a page while mapped: the index file's header alone is two.
class MappedHead {
 public:
  static constexpr qint64 kLength = 4096;

  MappedHead() = default;
  ~MappedHead() { unmap(); }
  MappedHead(MappedHead&& other) noexcept : m_bytes(other.m_bytes), m_tried(other.m_tried) { other.m_bytes = nullptr; }
  MappedHead& operator=(MappedHead&& other) noexcept;
  MappedHead(const MappedHead&) = delete;
  MappedHead& operator=(const MappedHead&) = delete;

  // Maps the first page of file once, when it lies on a local disk and has
  // one; later calls do nothing. Never throws.
  void map(const DataFile& file);
  void unmap() noexcept;
  bool isMapped() const { return m_bytes != nullptr; }
  // The byte at offset (below kLength), as the file holds it now.
  char byte(int offset) const { return *static_cast<const volatile char*>(m_bytes + offset); }
  // The little-endian number at offset (below kLength), as the file holds it now.
  quint64 u64(int offset) const {
    char bytes[8];
    std::memcpy(bytes, m_bytes + offset, sizeof bytes);
    return qFromLittleEndian<quint64>(bytes);
  }

 private:
  const char* m_bytes = nullptr;
  bool m_tried = false;
};

}  // namespace dbf
