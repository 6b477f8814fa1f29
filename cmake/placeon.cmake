# Shared helpers for the project's targets.

# placeon_test(NAME [GUI] SOURCES... LIBS libs...): a GoogleTest binary
# whose cases are registered one by one with CTest. Every test runs without
# a display; GUI binaries get a QApplication for the whole run. Each library
# has one binary for its logic and, where it has windows, one GUI binary for
# them: few binaries, so that their sources compile in large batches.
function(placeon_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_GUI)
    set(test_main ${PROJECT_SOURCE_DIR}/tests/support/gui_test_main.cpp)
    set(gtest_main Qt6::Widgets)
  else()
    set(gtest_main GTest::gtest_main)
  endif()
  add_executable(${name} ${ARG_SOURCES} ${test_main})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest ${gtest_main})
  # Fixtures are found from the source root, however the compiler spells
  # the test's own path.
  target_compile_definitions(${name} PRIVATE PLACEON_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()

# placeon_ship_templates(FROM TO): the target shipped_templates copies every
# file of the folder FROM into the folder TO, again whenever one changes or
# a file is added. (Template names hold "#", which no build output may: the
# folder is copied as a whole behind a stamp file.)
function(placeon_ship_templates from to)
  file(GLOB templates CONFIGURE_DEPENDS ${from}/*)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/shipped_templates.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${from} ${to}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${templates} VERBATIM)
  add_custom_target(shipped_templates DEPENDS ${stamp})
endfunction()

# placeon_small_screen_test(BINARY): runs the tests of BINARY named
# *OnASmallScreen* on an offscreen screen of 800x600, the smallest the
# programs are made for (tests/support/small_screen.h); elsewhere they skip.
function(placeon_small_screen_test binary)
  add_test(NAME ${binary}_on_a_small_screen COMMAND ${binary} --gtest_filter=*OnASmallScreen*)
  set_tests_properties(${binary}_on_a_small_screen PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/support/offscreen_800x600.json")
endfunction()
