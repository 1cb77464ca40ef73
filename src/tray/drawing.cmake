# SPDX-License-Identifier: GPL-3.0-or-later
# The tray drawing routines and the drawing job: sources relative to src/tray.
list(APPEND tray_sources
  holegrid.cpp holegrid.h
)
