# Refuses an include that leaves a layer's view of the code base:
#   cmake -DDIR=<folder> -DLAYER=<layer> -P check_includes.cmake
# checks every .cpp and .hpp of <folder> (the sources of <layer>). Refused are
# an include of a higher layer's folder and an include path that is absolute
# or has a ".." part: the compiler looks beside the including file first, so
# "../datafiles/x.hpp" from fitting/ would reach past the include roots.

# The layers from the bottom up; a layer may include only its own folder and
# the folders below it.
set(layers records model fitting datafiles displays program apps)

list(FIND layers "${LAYER}" index)
if(index LESS 0)
  message(FATAL_ERROR "check_includes: '${LAYER}' is not a layer (${layers})")
endif()
math(EXPR next "${index} + 1")
list(LENGTH layers count)
set(higher "")
if(next LESS count)
  list(SUBLIST layers ${next} -1 higher)
endif()
list(JOIN higher "|" higher)

file(GLOB files "${DIR}/*.cpp" "${DIR}/*.hpp")
set(refused "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "include[ \t]*[<\"]([^>\"]*)[>\"]")
      continue()
    endif()
    set(path "${CMAKE_MATCH_1}")
    if(path MATCHES "^/|(^|/)\\.\\.(/|$)" OR (higher AND path MATCHES "^(${higher})/"))
      string(APPEND refused "  ${file}: ${line}\n")
    endif()
  endforeach()
endforeach()

if(refused)
  message(FATAL_ERROR "Include out of the ${LAYER} layer (only ${LAYER}/ and the layers "
    "below it, never a \"..\" part or an absolute path):\n${refused}")
endif()
