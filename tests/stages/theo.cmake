# SPDX-License-Identifier: GPL-3.0-or-later
# Plate-by-plate stage calculator.
kolmira_add_test(NAME tst_calsolution SOURCES tst_calsolution.cpp LIBS kolmira_stages)
kolmira_add_test(NAME tst_theocheck SOURCES tst_theocheck.cpp LIBS kolmira_stages)
kolmira_add_test(NAME tst_theostaircase SOURCES tst_theostaircase.cpp
  LIBS kolmira_stages kolmira_test_support)
kolmira_add_test(NAME tst_caltnpage SOURCES tst_caltnpage.cpp theopagesupport.h
  LIBS kolmira_stages kolmira_test_support PkgConfig::LIBZIP)
