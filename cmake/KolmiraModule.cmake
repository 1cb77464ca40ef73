# SPDX-License-Identifier: GPL-3.0-or-later
# kolmira_add_module(NAME name
#                    CHECK sources... DRAWING sources... JOB sources... PAGE sources...
#                    [CHECK_DEPENDS targets...] [DEPENDS targets...]
#                    [COMPILE_OPTIONS options...])
#
# A page module in its four parts, one direction page -> job -> drawing -> cad,
# with check below page and drawing. Sources are named relative to their
# part's folder (CHECK traycheck.cpp is check/traycheck.cpp).
#
# check/ builds as a library of its own, kolmira_<name>_check, on Qt Core and
# kolmira_common (and CHECK_DEPENDS, which must stay below the GUI): a widget
# or form header included there is not on its include path and fails to
# build. drawing/, job/ and page/ build kolmira_<name> on top of it, linking
# DEPENDS. COMPILE_OPTIONS apply to both libraries.
function(kolmira_add_module)
  cmake_parse_arguments(PARSE_ARGV 0 M ""
    "NAME" "CHECK;DRAWING;JOB;PAGE;CHECK_DEPENDS;DEPENDS;COMPILE_OPTIONS")
  if(NOT M_NAME)
    message(FATAL_ERROR "kolmira_add_module: NAME is required")
  endif()
  if(M_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kolmira_add_module(${M_NAME}): unknown arguments ${M_UNPARSED_ARGUMENTS}")
  endif()
  set(check_target kolmira_${M_NAME}_check)
  set(module_target kolmira_${M_NAME})

  set(check_sources "")
  foreach(source IN LISTS M_CHECK)
    list(APPEND check_sources check/${source})
  endforeach()
  set(module_sources "")
  foreach(part DRAWING JOB PAGE)
    string(TOLOWER ${part} folder)
    foreach(source IN LISTS M_${part})
      list(APPEND module_sources ${folder}/${source})
    endforeach()
  endforeach()

  add_library(${check_target} STATIC ${check_sources})
  target_include_directories(${check_target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${check_target}
    PUBLIC Qt6::Core kolmira_common ${M_CHECK_DEPENDS}
    PRIVATE kolmira_warnings)
  # A check without forms: AUTOUIC would otherwise look for a form that a
  # misplaced include names instead of failing on it.
  set_target_properties(${check_target} PROPERTIES AUTOUIC OFF)

  add_library(${module_target} STATIC ${module_sources})
  target_include_directories(${module_target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${module_target}
    PUBLIC ${check_target} ${M_DEPENDS}
    PRIVATE kolmira_warnings)

  if(M_COMPILE_OPTIONS)
    target_compile_options(${check_target} PRIVATE ${M_COMPILE_OPTIONS})
    target_compile_options(${module_target} PRIVATE ${M_COMPILE_OPTIONS})
  endif()
endfunction()
