# SPDX-License-Identifier: GPL-3.0-or-later
# Shortcut stage calculator (Gilliland chart): sources, relative to src/stages.
# Add extra libraries to stages_link (e.g. kolmira_ooxml, kolmira_cad).
list(APPEND stages_sources
  drawing/chinesefont.cpp drawing/chinesefont.h
)
