#pragma once

// A screen that opens the member screen and lists members: when the member
// screen closes after a save, it reloads its list. An opener that does not
// implement it, or nothing saved, only gets the focus back.
class MemberScreenOpener {
 public:
  virtual void reloadAfterMemberSave() = 0;

 protected:
  ~MemberScreenOpener() = default;
};
