# SPDX-License-Identifier: GPL-3.0-or-later
# Shortcut stage calculator (Gilliland chart): sources, relative to src/stages.
# Add extra libraries to stages_link (e.g. kolmira_ooxml, kolmira_cad).
list(APPEND stages_sources
  check/jllcheck.cpp check/jllcheck.h
  check/jllgilliland.cpp check/jllgilliland.h
  check/jllsolution.cpp check/jllsolution.h
  drawing/chinesefont.cpp drawing/chinesefont.h
  drawing/jllmarkerbox.cpp drawing/jllmarkerbox.h
  drawing/jllticker.cpp drawing/jllticker.h
  page/jllplotwidget.cpp page/jllplotwidget.h
  page/jllreport.cpp page/jllreport.h
  page/shortcutpage.cpp page/shortcutpage.h
  page/shortcutpagefactory.cpp page/shortcutpagefactory.h
)
list(APPEND stages_link kolmira_ooxml)
