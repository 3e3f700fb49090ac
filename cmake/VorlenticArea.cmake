# One static library per area. Sources are picked up from the area's folder
# (and its platform sub-folders), so adding a file needs no edit here.
set(VRL_AREAS "")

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
  # Every QString comes from an explicit literal (u"..."_s, QStringLiteral,
  # QLatin1String): an implicit conversion from char* guesses the encoding.
  target_compile_definitions(vrl_${name} PRIVATE QT_NO_CAST_FROM_ASCII)
  file(GLOB qrc CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/resources/${name}/*.qrc")
  if(qrc)
    target_sources(vrl_${name} PRIVATE ${qrc})
  endif()
  target_precompile_headers(vrl_${name} PRIVATE
    <QtCore/QString> <QtCore/QObject> <QtCore/QByteArray> <QtCore/QJsonObject>
    <QtCore/QJsonValue> <QtCore/QDateTime> <functional> <memory> <optional> <vector> <chrono>)
  set(VRL_AREAS ${VRL_AREAS} ${name} PARENT_SCOPE)
endfunction()

# One GoogleTest executable per area, registered with ctest; the tests run
# headless and find real peers (PulseAudio, loopback servers) through the
# environment that scripts/test prepares.
function(vrl_area_tests)
  foreach(name ${VRL_AREAS})
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${name}/*.cpp"
      "${PROJECT_SOURCE_DIR}/tests/${name}/*.h")
    if(NOT tests)
      continue()
    endif()
    add_executable(test_${name} ${tests} "${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp")
    target_include_directories(test_${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(test_${name} PRIVATE vrl_${name} GTest::gtest GTest::gmock Qt6::Test)
    add_test(NAME ${name} COMMAND test_${name})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      TIMEOUT 900)
  endforeach()
endfunction()
