#pragma once

#include <QtGlobal>

#include <functional>

// Bulk work split over threads: building tags reads a large table and
// writes a large tree in parts at once.
namespace dbf {

// How many parts to split work over count items into: one below a size
// where threads pay, at most the cores there are (and 8).
int partsFor(qint64 count);

// Runs work(0) .. work(parts - 1), all but the first on threads of their
// own, and rethrows the first exception once all have ended.
void runParts(int parts, const std::function<void(int)>& work);

}  // namespace dbf
