# SPDX-License-Identifier: GPL-3.0-or-later
# Graphical stage tool (McCabe-Thiele construction, its drawing job): sources, relative to src/stages.
# Add extra libraries to stages_link (e.g. kolmira_ooxml, kolmira_cad).
list(APPEND stages_sources
  check/figcalsolution.cpp check/figcalsolution.h
  check/figcheck.cpp check/figcheck.h
  check/figcolormanager.cpp check/figcolormanager.h
  check/figpaste.cpp check/figpaste.h
  check/figstagelist.cpp check/figstagelist.h
  check/figtabledata.cpp check/figtabledata.h
  drawing/figconstruction.cpp drawing/figconstruction.h
  drawing/figprimitives.cpp drawing/figprimitives.h
  job/figcadthread.cpp job/figcadthread.h
  job/figlog.h
  job/figreport.cpp job/figreport.h
  page/figmainwindow.cpp page/figmainwindow.h
  page/figpagefactory.cpp page/figpagefactory.h
)
# The drawing job refuses to save over a drawing template (condition::isTemplatePath).
list(APPEND stages_link kolmira_cad kolmira_condition kolmira_ooxml)
