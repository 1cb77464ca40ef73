# SPDX-License-Identifier: GPL-3.0-or-later
# VLE data sources: built-in systems and the Excel import windows: sources, relative to src/stages.
# Add extra libraries to stages_link (e.g. kolmira_ooxml, kolmira_cad).
list(APPEND stages_sources
  check/vlecells.cpp check/vlecells.h
  check/vledata.cpp check/vledata.h
  check/vleimport.cpp check/vleimport.h
  page/vleimportwindow.cpp page/vleimportwindow.h
  page/vlelog.h
  page/vlesystemselectwindow.cpp page/vlesystemselectwindow.h
  page/vletablewriter.cpp page/vletablewriter.h
)
list(APPEND stages_link kolmira_ooxml)
