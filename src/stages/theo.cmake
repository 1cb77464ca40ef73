# SPDX-License-Identifier: GPL-3.0-or-later
# Plate-by-plate stage calculator: sources, relative to src/stages.
# Add extra libraries to stages_link (e.g. kolmira_ooxml, kolmira_cad).
list(APPEND stages_sources
  check/calsolution.cpp check/calsolution.h
  check/caltext.cpp check/caltext.h
  check/subscript.cpp check/subscript.h
  check/theocheck.cpp check/theocheck.h
  drawing/theostaircase.cpp drawing/theostaircase.h
  job/calreport.cpp job/calreport.h
  job/calstaircase.cpp job/calstaircase.h
  page/caltnmainwindow.cpp page/caltnmainwindow.h
  page/theopagefactory.cpp page/theopagefactory.h
)
list(APPEND stages_link kolmira_ooxml)
