# SPDX-License-Identifier: GPL-3.0-or-later
# kolmira_add_module(NAME name
#                    [CHECK sources...] [DRAWING sources...] [JOB sources...]
#                    PAGE sources...
#                    [CHECK_DEPENDS targets...] [DEPENDS targets...]
#                    [COMPILE_OPTIONS options...])
#
# A page module in its four parts, one direction page -> job -> drawing -> cad,
# with check below page and drawing. Sources are named relative to their
# part's folder (CHECK traycheck.cpp is check/traycheck.cpp). A page that
# draws nothing or has no rules of its own leaves those parts out; page/,
# with the page's factory, is always there.
#
# check/ builds as a library of its own, kolmira_<name>_check, on Qt Core and
# kolmira_common (and CHECK_DEPENDS, which must stay below the GUI), so that
# it links nothing of Qt Gui. Its include path still reaches GUI headers: the
# Qt root folder that Qt Core brings (<QtGui/QColor> and <QtWidgets/QLineEdit>
# build there, <QLineEdit> and the forms' ui_*.h do not) and src/ (the headers
# of src/cad, src/drafting and src/UI); scripts/check-layering keeps those out
# (its CHECK_MODULES names the modules of src/ that CHECK_DEPENDS may hold).
# drawing/, job/ and page/ build kolmira_<name> on top of it, linking
# DEPENDS. COMPILE_OPTIONS apply to both libraries.
#
# The module is one of the program's pages: its name joins the global
# property KOLMIRA_PAGE_MODULES, by which the program (src/app) links
# kolmira_<name> and tests/ adds tests/<name>; a module added in
# src/CMakeLists.txt before app needs no line of its own in either.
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

  if(NOT M_PAGE)
    message(FATAL_ERROR "kolmira_add_module(${M_NAME}): PAGE sources are required (the page's factory)")
  endif()
  if(NOT check_sources)
    # No rules of its own: the check library only passes on what it stands on.
    add_library(${check_target} INTERFACE)
    target_include_directories(${check_target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${check_target} INTERFACE Qt6::Core kolmira_common ${M_CHECK_DEPENDS})
  else()
    add_library(${check_target} STATIC ${check_sources})
    target_include_directories(${check_target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${check_target}
      PUBLIC Qt6::Core kolmira_common ${M_CHECK_DEPENDS}
      PRIVATE kolmira_warnings)
    # A check without forms: AUTOUIC would otherwise look for a form that a
    # misplaced include names instead of failing on it.
    set_target_properties(${check_target} PROPERTIES AUTOUIC OFF)
  endif()

  add_library(${module_target} STATIC ${module_sources})
  target_include_directories(${module_target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${module_target}
    PUBLIC ${check_target} ${M_DEPENDS}
    PRIVATE kolmira_warnings)

  set_property(GLOBAL APPEND PROPERTY KOLMIRA_PAGE_MODULES ${M_NAME})

  if(M_COMPILE_OPTIONS)
    if(check_sources)
      target_compile_options(${check_target} PRIVATE ${M_COMPILE_OPTIONS})
    endif()
    target_compile_options(${module_target} PRIVATE ${M_COMPILE_OPTIONS})
  endif()
endfunction()
