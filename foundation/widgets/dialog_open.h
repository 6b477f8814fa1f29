#pragma once

#include <functional>

class QDialog;

// Opening a dialog's tables when it is first shown. User-interface thread
// only.

// Closes dialog with Rejected as soon as exec() runs its event loop. For a
// dialog that finds, while it is being shown, that it cannot work: one
// rejected during its own showing would leave exec() waiting.
// REQUIRES: dialog is not null.
void rejectOnceShown(QDialog* dialog);

// Runs open (from the dialog's showEvent) inside runShowingFailure; when it
// throws a Failure, the failure's text has been shown in the OK box and
// dialog is closed with rejectOnceShown. Returns whether open ran through.
// REQUIRES: dialog is not null.
bool openOnShow(QDialog* dialog, const std::function<void()>& open);
