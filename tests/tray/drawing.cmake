# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of the tray drawing: the hole lattice, the routines and the job.
kolmira_add_test(NAME tst_holegrid SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_holegrid.cpp
  LIBS kolmira_tray)
