# Shared helpers for the project's targets.

# placeon_library(NAME SOURCES... [QT components...]) is spelled out with
# plain add_library calls in each folder; this file only holds what every
# target shares.

# Precompiled Qt headers: the few that nearly every file includes.
function(placeon_precompile target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QString>
    <QtCore/QByteArray>
    <QtCore/QList>
    <QtCore/QStringList>)
endfunction()

# placeon_test(NAME [GUI] SOURCES... LIBS libs...): a GoogleTest binary
# whose cases are registered one by one with CTest. Every test runs without
# a display; GUI binaries get a QApplication for the whole run.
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
  # Every test binary takes the precompiled headers of one anchor target
  # (one per kind) instead of building a copy of its own: a Debug copy is
  # some 100 MB, and there are close to a hundred test binaries.
  if(ARG_GUI)
    target_precompile_headers(${name} REUSE_FROM placeon_gui_test_pch)
  else()
    target_precompile_headers(${name} REUSE_FROM placeon_test_pch)
  endif()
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

# placeon_test_pch_anchors(): the two targets whose precompiled headers every
# test binary reuses; they are compiled with the tests' own definitions.
function(placeon_test_pch_anchors)
  foreach(kind test gui_test)
    set(anchor placeon_${kind}_pch)
    add_library(${anchor} OBJECT ${PROJECT_SOURCE_DIR}/tests/support/pch_anchor.cpp)
    target_link_libraries(${anchor} PRIVATE Qt6::Core GTest::gtest)
    if(kind STREQUAL "gui_test")
      target_link_libraries(${anchor} PRIVATE Qt6::Widgets)
    endif()
    target_compile_definitions(${anchor} PRIVATE PLACEON_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    placeon_precompile(${anchor})
  endforeach()
endfunction()
