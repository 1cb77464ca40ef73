# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of the tray drawing: the routines and the job.
kolmira_add_test(NAME tst_tray_drawing SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tray_drawing.cpp
  LIBS kolmira_tray kolmira_test_support)
kolmira_add_test(NAME tst_tray_holes SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tray_holes.cpp
  LIBS kolmira_tray kolmira_test_support)
# The reader cases in five shards: ezdxf reads each saved tray, holes and all,
# at a second or more apiece, and the 4000-mm tray on A4 at some ten seconds,
# which the third shard then runs alone.
kolmira_add_test(NAME tst_tray_job READER_CASES READER_SHARDS 5
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tray_job.cpp LIBS kolmira_tray kolmira_test_support)
