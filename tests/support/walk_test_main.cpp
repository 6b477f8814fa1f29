// main() for the walks through the programs' screens: the programs' own
// application object (its translation, the rule that dialogs belong to
// their openers, the boundary around every event), on the display the
// window manager runs on.
#include "foundation/screens/application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  Application app(argc, argv);
  return RUN_ALL_TESTS();
}
