#pragma once

#include "platform/failure.h"

#include <gtest/gtest.h>

#include <functional>

// The kind of the Failure that action throws. A test failure when it throws
// none (the kind returned then is IoError, which callers do not expect).
inline Failure::Kind failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.kind();
  }
  ADD_FAILURE() << "no failure";
  return Failure::Kind::IoError;
}
