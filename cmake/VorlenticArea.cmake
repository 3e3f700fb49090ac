# One static library per area. Sources are picked up from the area's folder
# (and its platform sub-folders), so adding a file needs no edit here.
include(GoogleTest)

set(VRL_AREAS "")
set(VRL_AREA_LINKS "")

# The precompiled headers: stable headers that most files include, compiled
# once and reused by every library, test executable and benchmark. Put only
# headers here that rarely change and that many files use: a change to any of
# them rebuilds everything.
set(VRL_PCH_HEADERS
  <QtCore/QString> <QtCore/QStringList> <QtCore/QByteArray> <QtCore/QList> <QtCore/QHash>
  <QtCore/QObject> <QtCore/QDir> <QtCore/QFile> <QtCore/QFileInfo> <QtCore/QMutex>
  <QtCore/QJsonObject> <QtCore/QJsonArray> <QtCore/QJsonValue> <QtCore/QJsonDocument>
  <QtCore/QDateTime> <QCoro/QCoroTask>
  <algorithm> <atomic> <chrono> <cmath> <cstdint> <exception> <functional> <memory> <mutex>
  <optional> <vector>)
set(VRL_TEST_PCH_HEADERS ${VRL_PCH_HEADERS}
  <QtCore/QTemporaryDir> <gtest/gtest.h> <gmock/gmock.h>)

# The target that owns the precompiled header of one kind (pch: libraries and
# benchmarks; test_pch: test executables, GoogleTest included) for targets
# whose private Qt switches (QT_* definitions)
# are `switches`. GCC uses a precompiled header only where every macro it
# reads is defined as when it was built (-Winvalid-pch warns otherwise, and
# the file is then compiled from the plain headers), so each set of switches
# gets one owner; targets without any share `vrl_pch` and `vrl_test_pch`.
function(vrl_pch_owner out kind switches)
  set(owner vrl_${kind})
  foreach(switch IN LISTS switches)
    string(MAKE_C_IDENTIFIER "${switch}" id)
    string(TOLOWER "${id}" id)
    string(APPEND owner "_${id}")
  endforeach()
  if(NOT TARGET ${owner})
    add_library(${owner} OBJECT EXCLUDE_FROM_ALL "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
    set_target_properties(${owner} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
    target_link_libraries(${owner} PRIVATE Qt6::Core QCoro6::Core)
    target_compile_definitions(${owner} PRIVATE ${switches})
    if(kind STREQUAL "test_pch")
      target_link_libraries(${owner} PRIVATE GTest::gtest GTest::gmock)
      target_precompile_headers(${owner} PRIVATE ${VRL_TEST_PCH_HEADERS})
    else()
      target_precompile_headers(${owner} PRIVATE ${VRL_PCH_HEADERS})
    endif()
  endif()
  set(${out} ${owner} PARENT_SCOPE)
endfunction()

# Runs at the end of the top directory, when every target has all its
# definitions (an area adds its switches after its vrl_area line).
function(vrl_reuse_pch_now target kind)
  get_target_property(definitions ${target} COMPILE_DEFINITIONS)
  set(switches "")
  foreach(definition IN LISTS definitions)
    if(definition MATCHES "^QT_")
      list(APPEND switches "${definition}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES switches)
  list(SORT switches)
  vrl_pch_owner(owner ${kind} "${switches}")
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# Gives `target` the shared precompiled header of `kind` (pch or test_pch).
function(vrl_reuse_pch target kind)
  # A deferred call reads its arguments when it runs: pass the values.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL vrl_reuse_pch_now [[${target}]] [[${kind}]])")
endfunction()

function(vrl_area name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/src/${name}/*.cpp"
    "${PROJECT_SOURCE_DIR}/src/${name}/*.h")
  if(NOT sources)
    set(sources "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  add_library(vrl_${name} STATIC ${sources})
  target_include_directories(vrl_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(vrl_${name} PUBLIC ${ARG_LIBS})
  file(GLOB qrc CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/resources/${name}/*.qrc")
  if(qrc)
    target_sources(vrl_${name} PRIVATE ${qrc})
  endif()
  vrl_reuse_pch(vrl_${name} pch)
  set(VRL_AREAS ${VRL_AREAS} ${name} PARENT_SCOPE)
  # The areas it links, for the layering check: "name:linked:linked".
  set(entry ${name})
  foreach(lib IN LISTS ARG_LIBS)
    if(lib MATCHES "^vrl_(.+)$")
      string(APPEND entry ":${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(VRL_AREA_LINKS ${VRL_AREA_LINKS} ${entry} PARENT_SCOPE)
endfunction()

# One GoogleTest executable per area; ctest runs each of its tests as a
# process of its own (named <area>.<Suite>.<Test>), so `ctest -j` spreads one
# area's tests over the cores. The tests run headless and find real peers
# (PulseAudio, loopback servers) through the environment that scripts/test
# prepares; the list of tests is read when ctest starts, inside that
# environment, so building never runs a test executable.
# One test executable of an area: the GoogleTest main, the area's library,
# the shared precompiled header, and each test registered with ctest as
# <area>.<Suite>.<Test>. Tests that drive the one test desktop (focus, the
# active window, the clipboard) take turns (`desktop` true), or one test's
# window steals another's focus.
function(vrl_test_executable target name sources desktop)
  add_executable(${target} ${sources} "${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp")
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${target} PRIVATE vrl_${name} GTest::gtest GTest::gmock Qt6::Test)
  vrl_reuse_pch(${target} test_pch)
  set(lock "")
  if(desktop)
    set(lock RESOURCE_LOCK desktop)
  endif()
  gtest_discover_tests(${target}
    TEST_PREFIX "${name}."
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 900 ${lock})
endfunction()

# One GoogleTest executable per area; ctest runs each of its tests as a
# process of its own (named <area>.<Suite>.<Test>), so `ctest -j` spreads one
# area's tests over the cores. The tests run headless and find real peers
# (PulseAudio, loopback servers) through the environment that scripts/test
# prepares; the list of tests is read when ctest starts, inside that
# environment, so building never runs a test executable.
#
# An area whose tests do not drive the desktop may still have a few that do
# (an end-to-end run into the text-field application): those live in
# tests/<area>/desktop/ and build into test_<area>_desktop, which takes turns
# on the desktop while the area's other tests keep running side by side.
function(vrl_area_tests)
  foreach(name ${VRL_AREAS})
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${name}/*.cpp"
      "${PROJECT_SOURCE_DIR}/tests/${name}/*.h")
    if(NOT tests)
      continue()
    endif()
    set(desktop OFF)
    if(name IN_LIST VRL_DESKTOP_AREAS)
      set(desktop ON)
    else()
      file(GLOB_RECURSE desktop_tests CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${name}/desktop/*.cpp"
        "${PROJECT_SOURCE_DIR}/tests/${name}/desktop/*.h")
      if(desktop_tests)
        list(REMOVE_ITEM tests ${desktop_tests})
        vrl_test_executable(test_${name}_desktop ${name} "${desktop_tests}" ON)
      endif()
    endif()
    vrl_test_executable(test_${name} ${name} "${tests}" ${desktop})
  endforeach()

  # Includes follow the link graph of the areas; the second test shows that
  # the check names the file and the include that break it.
  string(REPLACE ";" "," areas "${VRL_AREA_LINKS}")
  add_test(NAME layering COMMAND "${CMAKE_COMMAND}" "-DROOT=${PROJECT_SOURCE_DIR}" "-DAREAS=${areas}"
    -P "${PROJECT_SOURCE_DIR}/cmake/CheckLayering.cmake")
  add_test(NAME layering.reportsAnIncludeFromBelow COMMAND "${CMAKE_COMMAND}"
    "-DROOT=${PROJECT_SOURCE_DIR}/tests/fixtures/layering" "-DAREAS=low,high:low"
    -P "${PROJECT_SOURCE_DIR}/cmake/CheckLayering.cmake")
  set_tests_properties(layering.reportsAnIncludeFromBelow PROPERTIES
    PASS_REGULAR_EXPRESSION "src/low/Low.h: #include \"high/High.h\": area 'low' must not include area 'high', which it does not link")
endfunction()
