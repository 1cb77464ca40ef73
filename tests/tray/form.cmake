# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of the tray form, the tray page and its data check.
kolmira_add_test(NAME tst_traycheck SOURCES check/tst_traycheck.cpp LIBS kolmira_tray)
