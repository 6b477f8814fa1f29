#pragma once

#include <QString>
#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QObject;

// A titled group of options numbered from 1 in group (made here, owned by
// owner), with notes above them; the first is checked.
QGroupBox* optionGroup(const QString& title, const QStringList& notes, const QStringList& options,
                       QButtonGroup*& group, QObject* owner);
