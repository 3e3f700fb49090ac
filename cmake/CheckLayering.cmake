# Fails when a file of an area includes a header of an area it does not link.
# Run by ctest (test "layering"):
#   cmake -DROOT=<source folder> -DAREAS=<area[:linked:...],...> -P CheckLayering.cmake
# Each entry of AREAS names an area and the areas its library links directly
# (`vrl_area(name LIBS vrl_other ...)`), handed over by the build, so a new
# area needs no edit here. An area may include its own headers and those of
# every area it links, directly or through another area. Only quoted
# includes are checked: that is how the project's own headers are written.
cmake_policy(SET CMP0057 NEW) # if(... IN_LIST ...)
if(NOT DEFINED ROOT OR NOT DEFINED AREAS)
  message(FATAL_ERROR "usage: cmake -DROOT=<folder> -DAREAS=<a,b:a,...> -P CheckLayering.cmake")
endif()
string(REPLACE "," ";" entries "${AREAS}")

set(names "")
foreach(entry IN LISTS entries)
  string(REPLACE ":" ";" parts "${entry}")
  list(POP_FRONT parts name)
  list(APPEND names ${name})
  set(direct_${name} ${parts})
endforeach()

# Everything an area links, directly or not.
foreach(name IN LISTS names)
  set(reach ${direct_${name}})
  set(pending ${reach})
  while(pending)
    list(POP_FRONT pending next)
    foreach(further IN LISTS direct_${next})
      if(NOT further IN_LIST reach)
        list(APPEND reach ${further})
        list(APPEND pending ${further})
      endif()
    endforeach()
  endwhile()
  set(reach_${name} ${reach})
endforeach()

set(violations 0)
list(LENGTH names count)
foreach(area IN LISTS names)
  file(GLOB_RECURSE files "${ROOT}/src/${area}/*.h" "${ROOT}/src/${area}/*.cpp"
    "${ROOT}/tests/${area}/*.h" "${ROOT}/tests/${area}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "\"([^\"/]+)/[^\"]*\"" header "${line}")
      set(included ${CMAKE_MATCH_1})
      if(included STREQUAL area OR NOT included IN_LIST names OR included IN_LIST reach_${area})
        continue()
      endif()
      file(RELATIVE_PATH shown "${ROOT}" "${file}")
      message(NOTICE "${shown}: #include ${header}: area '${area}' must not include area "
        "'${included}', which it does not link")
      math(EXPR violations "${violations} + 1")
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) reach into an area their own area does not link")
endif()
message(STATUS "layering: ${count} areas, every include points to the same area or one it links")
