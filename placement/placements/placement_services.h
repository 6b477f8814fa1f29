#pragma once

#include "office/callbacks/record_callbacks.h"

#include <functional>
#include <memory>

class PostcodeLookup;
class QWidget;
class SmsHandover;

// What the placement editors borrow from the main window, through the list
// windows that host them: the address lookup of the address subsystem, the
// SMS hand-over of the messaging screens and the main window's record jump.
// The main window installs them into the lists when it creates them; each
// is optional.
struct PlacementEditorServices {
  // Makes a postcode and address lookup whose dialogs stand over owner;
  // without it the editor's lookups only move the focus.
  std::function<std::unique_ptr<PostcodeLookup>(QWidget* owner)> postcodeLookup;
  // The SMS hand-over of the run as it stands (the host may install it
  // after the lists were made); without one the SMS button is disabled.
  std::function<SmsHandover*()> sms;
  // Brings up a record screen at a record (kind "M": the job-seeker screen
  // at a seeker); without it a click on a candidate's code does nothing.
  JumpToRecordCallback jumpToRecord;
};
