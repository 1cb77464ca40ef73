# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of the tray page, its data check, the hole lattice and its drawing and viewing requests.
kolmira_add_test(NAME tst_traycheck SOURCES check/tst_traycheck.cpp LIBS kolmira_tray kolmira_test_traycheckforms)
kolmira_add_test(NAME tst_holegrid SOURCES check/tst_holegrid.cpp
  LIBS kolmira_tray kolmira_test_support)
kolmira_add_test(NAME tst_traypage SOURCES page/tst_traypage.cpp
  LIBS kolmira_tray kolmira_test_support)
kolmira_add_test(NAME tst_traydrawpage SOURCES page/tst_traydrawpage.cpp
  LIBS kolmira_tray kolmira_test_support)
