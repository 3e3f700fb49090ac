# Fails when a file of an area includes a header of an area above its own.
# Run by ctest (test "layering"):
#   cmake -DROOT=<source folder> -DAREAS=<areas, lowest first, comma-separated> -P CheckLayering.cmake
# AREAS is the order of the vrl_area lines in the top CMakeLists.txt, handed
# over by the build, so a new area needs no edit here. Only quoted includes
# are checked: that is how the project's own headers are written.
if(NOT DEFINED ROOT OR NOT DEFINED AREAS)
  message(FATAL_ERROR "usage: cmake -DROOT=<folder> -DAREAS=<a,b,...> -P CheckLayering.cmake")
endif()
string(REPLACE "," ";" AREAS "${AREAS}")

set(violations 0)
list(LENGTH AREAS count)
foreach(area IN LISTS AREAS)
  list(FIND AREAS ${area} level)
  file(GLOB_RECURSE files "${ROOT}/src/${area}/*.h" "${ROOT}/src/${area}/*.cpp"
    "${ROOT}/tests/${area}/*.h" "${ROOT}/tests/${area}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "\"([^\"/]+)/[^\"]*\"" header "${line}")
      set(included ${CMAKE_MATCH_1})
      list(FIND AREAS "${included}" includedLevel)
      if(includedLevel GREATER level)
        file(RELATIVE_PATH shown "${ROOT}" "${file}")
        message(NOTICE "${shown}: #include ${header}: area '${area}' must not include area "
          "'${included}', which is above it")
        math(EXPR violations "${violations} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  string(REPLACE ";" ", " order "${AREAS}")
  message(FATAL_ERROR "${violations} include(s) reach into a higher area (areas, lowest first: ${order})")
endif()
message(STATUS "layering: ${count} areas, every include points to the same area or one below it")
