# SPDX-License-Identifier: GPL-3.0-or-later
# kolmira_add_test(NAME tst_... SOURCES ... LIBS kolmira_stages)
kolmira_add_test(NAME tst_vledata SOURCES tst_vledata.cpp LIBS kolmira_stages)
kolmira_add_test(NAME tst_vleimport SOURCES tst_vleimport.cpp
  LIBS kolmira_stages kolmira_test_workbooks)
kolmira_add_test(NAME tst_vlewindows SOURCES tst_vlewindows.cpp figpagesupport.h
  LIBS kolmira_stages kolmira_test_workbooks)
