#pragma once

#include <QByteArray>
#include <QList>

// The built-in seeds of the fuzz target a replay binary is linked with:
// each target defines it in its *_seeds.cpp file.
QList<QByteArray> replaySeeds();
