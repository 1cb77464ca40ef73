# SPDX-License-Identifier: GPL-3.0-or-later
# kolmira_add_test(NAME name SOURCES ... LIBS ... [ENVIRONMENT VAR=value ...]
#                  [READER | READER_CASES] [SHARDS n] [READER_SHARDS n])
# A QtTest executable registered with CTest. GUI tests run offscreen; each test
# gets a scratch working directory of its own so that relative resource paths,
# logs and agreement records never leak between tests. ENVIRONMENT adds to the
# test's environment (e.g. LC_ALL=C for a test of texts under a non-UTF-8
# locale). READER marks a test that reads files back with an independent
# reader (ezdxf, python3-docx, openpyxl, poppler): label "reader", so that
# `ctest -LE reader` is a quick run without them. READER_CASES marks a
# program that holds such cases in a test class of its own
# (tests/support/readercases.h): the program is registered as it is, and a
# second time as <name>_reader, labelled "reader", running that class.
# SHARDS registers the program n times, name-1of<n> to name-<n>of<n>, each
# with KOLMIRA_TEST_SHARD "i/n" in its environment, so that a long table runs
# as several programs side by side (tests/support/testshard.h). READER_SHARDS
# does the same for the reader run of a READER_CASES program alone:
# name_reader-1of<n> to name_reader-<n>of<n>; its own run stays one program.
function(kolmira_add_test)
  cmake_parse_arguments(T "READER;READER_CASES" "NAME;TIMEOUT;SHARDS;READER_SHARDS"
    "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(T_READER AND T_READER_CASES)
    message(FATAL_ERROR "kolmira_add_test(${T_NAME}): READER or READER_CASES, not both")
  endif()
  if(T_SHARDS AND T_READER_CASES)
    message(FATAL_ERROR "kolmira_add_test(${T_NAME}): SHARDS goes with READER or nothing")
  endif()
  if(T_READER_SHARDS AND NOT T_READER_CASES)
    message(FATAL_ERROR "kolmira_add_test(${T_NAME}): READER_SHARDS goes with READER_CASES")
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  # No test program hands anything to the desktop (tests/support/nodesktop.cpp).
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test kolmira_warnings kolmira_test_nodesktop ${T_LIBS})
  target_compile_definitions(${T_NAME} PRIVATE
    KOLMIRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KOLMIRA_RUN_DIR="${KOLMIRA_RUN_DIR}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(environment
    QT_QPA_PLATFORM=offscreen QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox
    KOLMIRA_RUN_DIR=${KOLMIRA_RUN_DIR} ${T_ENVIRONMENT})
  set(registered)
  if(T_SHARDS)
    foreach(shard RANGE 1 ${T_SHARDS})
      set(name ${T_NAME}-${shard}of${T_SHARDS})
      set(workdir ${CMAKE_BINARY_DIR}/testwork/${name})
      file(MAKE_DIRECTORY ${workdir})
      add_test(NAME ${name} COMMAND ${T_NAME} WORKING_DIRECTORY ${workdir})
      set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "${environment};KOLMIRA_TEST_SHARD=${shard}/${T_SHARDS}")
      list(APPEND registered ${name})
    endforeach()
  else()
    set(workdir ${CMAKE_BINARY_DIR}/testwork/${T_NAME})
    file(MAKE_DIRECTORY ${workdir})
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} WORKING_DIRECTORY ${workdir})
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${environment}")
    set(registered ${T_NAME})
  endif()
  if(T_READER)
    set_tests_properties(${registered} PROPERTIES LABELS reader)
  endif()
  if(T_READER_CASES AND T_READER_SHARDS)
    foreach(shard RANGE 1 ${T_READER_SHARDS})
      set(name ${T_NAME}_reader-${shard}of${T_READER_SHARDS})
      file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/testwork/${name})
      add_test(NAME ${name} COMMAND ${T_NAME} -readers
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/testwork/${name})
      set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS reader
        ENVIRONMENT "${environment};KOLMIRA_TEST_SHARD=${shard}/${T_READER_SHARDS}")
    endforeach()
  elseif(T_READER_CASES)
    file(MAKE_DIRECTORY ${workdir}_reader)
    add_test(NAME ${T_NAME}_reader COMMAND ${T_NAME} -readers WORKING_DIRECTORY ${workdir}_reader)
    set_tests_properties(${T_NAME}_reader PROPERTIES
      TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${environment}" LABELS reader)
  endif()
  # Tests read the run folder: its data, fonts and drawing templates.
  foreach(staging kolmira_stage_data kolmira_templates)
    if(TARGET ${staging})
      add_dependencies(${T_NAME} ${staging})
    endif()
  endforeach()
endfunction()
