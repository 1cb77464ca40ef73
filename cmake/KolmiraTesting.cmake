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
# as several programs side by side (tests/support/testshard.h); with
# READER_CASES, its reader class too, as name_reader-1of<n> to
# name_reader-<n>of<n>. READER_SHARDS shards the reader run of a READER_CASES
# program alone, or as many times other than SHARDS.
function(kolmira_add_test)
  cmake_parse_arguments(T "READER;READER_CASES" "NAME;TIMEOUT;SHARDS;READER_SHARDS"
    "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(T_READER AND T_READER_CASES)
    message(FATAL_ERROR "kolmira_add_test(${T_NAME}): READER or READER_CASES, not both")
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
  kolmira_register_test(${T_NAME} registered "${T_SHARDS}")
  if(T_READER)
    set_tests_properties(${registered} PROPERTIES LABELS reader)
  endif()
  if(T_READER_CASES)
    set(readerShards ${T_SHARDS})
    if(T_READER_SHARDS)
      set(readerShards ${T_READER_SHARDS})
    endif()
    kolmira_register_test(${T_NAME}_reader readers "${readerShards}" -readers)
    set_tests_properties(${readers} PROPERTIES LABELS reader)
  endif()
  # Tests read the run folder: its data, fonts and drawing templates.
  foreach(staging kolmira_stage_data kolmira_templates)
    if(TARGET ${staging})
      add_dependencies(${T_NAME} ${staging})
    endif()
  endforeach()
endfunction()

# kolmira_add_test's registration of its program T_NAME as the test name,
# run with the arguments after it, shards times when that is given; the
# names registered in registered_out. Reads the caller's T_TIMEOUT and
# environment.
function(kolmira_register_test name registered_out shards)
  set(names)
  if(shards)
    foreach(shard RANGE 1 ${shards})
      list(APPEND names ${name}-${shard}of${shards})
    endforeach()
  else()
    set(names ${name})
  endif()
  set(shard 0)
  foreach(registered ${names})
    math(EXPR shard "${shard} + 1")
    set(workdir ${CMAKE_BINARY_DIR}/testwork/${registered})
    file(MAKE_DIRECTORY ${workdir})
    add_test(NAME ${registered} COMMAND ${T_NAME} ${ARGN} WORKING_DIRECTORY ${workdir})
    set(env "${environment}")
    if(shards)
      list(APPEND env KOLMIRA_TEST_SHARD=${shard}/${shards})
    endif()
    set_tests_properties(${registered} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env}")
  endforeach()
  set(${registered_out} ${names} PARENT_SCOPE)
endfunction()
