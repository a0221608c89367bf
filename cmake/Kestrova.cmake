# kestrova_engine_library(<name> [DEPS lib...] [SYSTEM_LIBS lib...])
# One static library per engine folder, built from every .cpp in src/<name>/
# (sub-folders other than ui/ included). Engine libraries see only the
# standard library and each other: no Qt include path ever reaches them.
#
# Each library sees only its own folder and those of the libraries it
# depends on: its include folder holds one link, <name> -> src/<name>, so
# that "astro/Planets.h" resolves for astro and for what links astro, and an
# include of a library it does not depend on fails to compile. The folders a
# library sees are kept in the global property KESTROVA_SEES_<name>.
function(kestrova_engine_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM_LIBS" ${ARGN})
  set(include_dir ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${include_dir})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_dir}/${name} SYMBOLIC)
  set(sees ${include_dir})
  foreach(dep ${ARG_DEPS})
    get_property(dep_sees GLOBAL PROPERTY KESTROVA_SEES_${dep})
    if(NOT dep_sees)
      message(FATAL_ERROR "${name} depends on ${dep}, which is not declared before it")
    endif()
    list(APPEND sees ${dep_sees})
  endforeach()
  list(REMOVE_DUPLICATES sees)
  set_property(GLOBAL PROPERTY KESTROVA_SEES_${name} "${sees}")

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/ui/")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${include_dir})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${include_dir})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_SYSTEM_LIBS})
  endif()
endfunction()

# kestrova_test(<name> LIBS lib... [GUI] [LABELS label...] [SOURCES file...])
# One GoogleTest executable; each TEST becomes a CTest test. Without SOURCES
# it takes every test_*.cpp of the calling folder. GUI tests run inside a
# QApplication (tests/support/QtTestMain.cpp), offscreen, labelled "gui";
# the others under the environment's locale (tests/support/UnitTestMain.cpp). KESTROVA_TEST_DATA points
# at tests/data, KESTROVA_SOURCE_DIR at the source tree.
function(kestrova_test name)
  cmake_parse_arguments(ARG "GUI" "" "LIBS;LABELS;SOURCES" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  endif()
  if(NOT ARG_SOURCES)
    return()
  endif()
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
    if(ARG_GUI)
      set(ARG_LABELS gui)
    endif()
  endif()
  # Window tests run one at a time: two of them side by side (ctest
  # --parallel) left a file dialog open now and then (QFileDialog shares the
  # user's Qt settings file and its folder model thread across processes).
  set(serial)
  if(ARG_GUI)
    set(serial RUN_SERIAL TRUE)
  endif()
  if(ARG_GUI)
    set_source_files_properties(${ARG_SOURCES} PROPERTIES SKIP_AUTOMOC OFF)
    add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/QtTestMain.cpp)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Widgets Qt6::Test GTest::gtest GTest::gmock)
  else()
    add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/UnitTestMain.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  endif()
  # Shared test helpers: "support/TempFolder.h" and the like.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    KESTROVA_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    KESTROVA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_dependencies(${name} kestrova_data)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300
               ${serial})
endfunction()
