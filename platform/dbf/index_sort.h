#pragma once

#include "platform/dbf/data_file.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace dbf::nsx {

// Sorts records of a fixed size by their first keySize bytes (memcmp
// order; records of equal keys stay in the order they were added in), in a
// fixed memory budget however many there are: records gather
// in memory, each full buffer is sorted and written as a run to a spill
// file beside the index, and the runs are merged at the end. A sort that
// fits its budget never touches the disk.
//
// The spill file is made at the first spill, named after spillBeside, and
// removed when the sort ends. Failure(IoError) when it cannot be written.
// Not thread-safe.
class ExternalSort {
 public:
  ExternalSort(int recordSize, int keySize, qint64 budget, const QString& spillBeside);
  ~ExternalSort();
  ExternalSort(const ExternalSort&) = delete;
  ExternalSort& operator=(const ExternalSort&) = delete;

  void add(const char* record);
  // Whether records went to the spill file.
  bool spilled() const { return !m_runs.empty(); }
  // Puts the records held in memory in the spill file too, and lets the
  // merge take budget: for sorts that shared a budget while records came
  // in and are merged one after another.
  void release(qint64 budget);
  // Calls visit with every record in order, once; the sort is spent then.
  void drain(const std::function<void(const char*)>& visit);

 private:
  struct Run {
    qint64 offset;
    qint64 count;
  };

  void sortBuffer();
  void spill();
  void merge(std::vector<Run> runs, const std::function<void(const char*)>& visit);
  // Merges runs into one new run at the end of the spill file.
  Run mergeToSpill(std::vector<Run> runs);

  int m_recordSize;
  int m_keySize;
  qint64 m_budget;
  qint64 m_ioBytes;   // written to the spill file at a time
  qint64 m_capacity;  // records the buffer holds
  QString m_spillPath;
  std::vector<char> m_buffer;
  qint64 m_count = 0;
  std::vector<quint32> m_order;
  std::optional<DataFile> m_spill;
  qint64 m_spillEnd = 0;
  std::vector<Run> m_runs;
};

}  // namespace dbf::nsx
