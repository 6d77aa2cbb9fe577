# Checks that the built library exports exactly the nine KivZip functions.
# cmake -DLIBRARY=path -DTOOL=nm|objdump -P check_exports.cmake
set(expected KivZipAddFile KivZipClose KivZipCreate KivZipExtractFile KivZipFindFile
             KivZipGetFileList KivZipGetLastError KivZipOpen KivZipRemoveFile)

if(TOOL MATCHES "objdump")
  execute_process(COMMAND ${TOOL} -p ${LIBRARY} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
  # The export name table: lines "\t[   n] +base[   n] 00xx Name".
  string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(.*)" table "${dump}")
  set(table "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "\n\n.*" "" table "${table}")
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_@]*\n" names "${table}\n")
else()
  execute_process(COMMAND ${TOOL} -D --defined-only --format=posix ${LIBRARY}
                  OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
  string(REGEX MATCHALL "(^|\n)[^ \n]+ [A-Za-z]" lines "${dump}")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^\n?([^ ]+) ([A-Za-z])$" "\\1;\\2" parts "${line}")
    list(GET parts 1 kind)
    # Only defined code and data symbols count; the linker's own markers do not.
    if(kind MATCHES "[TtDdBbRrWwVviu]")
      list(GET parts 0 name)
      list(APPEND names "${name}")
    endif()
  endforeach()
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed on ${LIBRARY}")
endif()

set(found "")
foreach(n IN LISTS names)
  string(STRIP "${n}" n)
  if(NOT n STREQUAL "")
    list(APPEND found "${n}")
  endif()
endforeach()
list(SORT found)
list(REMOVE_DUPLICATES found)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "exports differ\n  expected: ${expected}\n  found:    ${found}")
endif()
message(STATUS "exports: ${found}")
