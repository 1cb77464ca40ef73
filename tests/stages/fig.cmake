# SPDX-License-Identifier: GPL-3.0-or-later
kolmira_add_test(NAME tst_figcalsolution SOURCES tst_figcalsolution.cpp LIBS kolmira_stages)
kolmira_add_test(NAME tst_figtabledata SOURCES tst_figtabledata.cpp LIBS kolmira_stages)
kolmira_add_test(NAME tst_figcheck SOURCES tst_figcheck.cpp LIBS kolmira_stages)
kolmira_add_test(NAME tst_figstagelist SOURCES tst_figstagelist.cpp LIBS kolmira_stages)
kolmira_add_test(NAME tst_figcolormanager SOURCES tst_figcolormanager.cpp LIBS kolmira_stages)
kolmira_add_test(NAME tst_figjob READER_CASES SOURCES tst_figjob.cpp figtestsupport.h
  LIBS kolmira_stages kolmira_test_support)
kolmira_add_test(NAME tst_figtable SOURCES tst_figtable.cpp figpagesupport.h
  LIBS kolmira_stages kolmira_test_support)
kolmira_add_test(NAME tst_figpage READER_CASES SOURCES tst_figpage.cpp figpagesupport.h figtestsupport.h
  LIBS kolmira_stages kolmira_test_support)
