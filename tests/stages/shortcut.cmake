# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of the shortcut stage calculator.

# The chart font is looked up beside the executable: this test gets the bold
# CJK collection in a "fonts" folder beside it (its working directory has none).
kolmira_add_test(NAME tst_shortcut_chinesefont SOURCES tst_shortcut_chinesefont.cpp
  LIBS kolmira_stages)
if(KOLMIRA_CJK_BOLD)
  add_custom_command(TARGET tst_shortcut_chinesefont POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:tst_shortcut_chinesefont>/fonts
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KOLMIRA_CJK_BOLD}
            $<TARGET_FILE_DIR:tst_shortcut_chinesefont>/fonts/SourceHanSansSC-Bold.otf
    VERBATIM)
endif()

kolmira_add_test(NAME tst_shortcut_solution SOURCES tst_shortcut_solution.cpp LIBS kolmira_stages)
kolmira_add_test(NAME tst_shortcut_check SOURCES tst_shortcut_check.cpp LIBS kolmira_stages)
kolmira_add_test(NAME tst_shortcut_chart SOURCES tst_shortcut_chart.cpp
  LIBS kolmira_stages kolmira_test_support)
kolmira_add_test(NAME tst_shortcut_page READER_CASES SOURCES tst_shortcut_page.cpp
  LIBS kolmira_stages kolmira_test_support)
kolmira_add_test(NAME tst_shortcut_stepping SOURCES tst_shortcut_stepping.cpp
  LIBS kolmira_stages kolmira_test_support)
