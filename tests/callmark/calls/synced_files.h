#pragma once

#include <QString>

// How many times this process has put the written data of the file at path
// on disk (fdatasync) since it started: a test compares two readings to
// know whether a write was made durable in between. Counted for every
// descriptor of the file, whichever cursor holds it.
int syncsOf(const QString& path);
