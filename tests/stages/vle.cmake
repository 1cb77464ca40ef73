# SPDX-License-Identifier: GPL-3.0-or-later
# kolmira_add_test(NAME tst_... SOURCES ... LIBS kolmira_stages)
kolmira_add_test(NAME tst_vledata SOURCES tst_vledata.cpp LIBS kolmira_stages)
find_package(ZLIB REQUIRED) # the workbook fixtures build their archives
kolmira_add_test(NAME tst_vleimport SOURCES tst_vleimport.cpp LIBS kolmira_stages ZLIB::ZLIB)
target_include_directories(tst_vleimport PRIVATE ${PROJECT_SOURCE_DIR}/tests/ooxml)
kolmira_add_test(NAME tst_vlewindows SOURCES tst_vlewindows.cpp vlepagefixture.h
  LIBS kolmira_stages ZLIB::ZLIB)
target_include_directories(tst_vlewindows PRIVATE ${PROJECT_SOURCE_DIR}/tests/ooxml)
