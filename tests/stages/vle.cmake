# SPDX-License-Identifier: GPL-3.0-or-later
# kolmira_add_test(NAME tst_... SOURCES ... LIBS kolmira_stages)
