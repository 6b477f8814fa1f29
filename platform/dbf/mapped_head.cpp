#include "platform/dbf/mapped_head.h"

#include "platform/dbf/data_file.h"

#include <sys/mman.h>
#include <sys/vfs.h>

#include <utility>

namespace dbf {
namespace {

// File systems whose files live on this machine, mapped pages and reads
// through the same page cache: ext2/3/4, XFS, Btrfs and tmpfs.
bool onLocalDisk(int fd) {
  struct statfs info;
  if (::fstatfs(fd, &info) != 0) return false;
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53ul:      // ext2, ext3, ext4
    case 0x58465342ul:  // XFS
    case 0x9123683Eul:  // Btrfs
    case 0x01021994ul:  // tmpfs
      return true;
    default:
      return false;
  }
}

}  // namespace

MappedHead& MappedHead::operator=(MappedHead&& other) noexcept {
  if (this != &other) {
    unmap();
    m_bytes = std::exchange(other.m_bytes, nullptr);
    m_tried = other.m_tried;
  }
  return *this;
}

void MappedHead::map(const DataFile& file) {
  if (m_tried || !file.isOpen()) return;
  m_tried = true;
  try {
    if (!onLocalDisk(file.handle()) || file.size() < kLength) return;
  } catch (...) {
    return;
  }
  void* bytes = ::mmap(nullptr, size_t(kLength), PROT_READ, MAP_SHARED, file.handle(), 0);
  if (bytes != MAP_FAILED) m_bytes = static_cast<const char*>(bytes);
}

void MappedHead::unmap() noexcept {
  if (m_bytes) ::munmap(const_cast<char*>(m_bytes), size_t(kLength));
  m_bytes = nullptr;
  m_tried = false;
}

}  // namespace dbf
