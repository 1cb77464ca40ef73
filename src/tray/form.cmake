# SPDX-License-Identifier: GPL-3.0-or-later
# The tray page and its data check: sources relative to src/tray.
list(APPEND tray_sources
  check/derivedvalues.cpp check/derivedvalues.h
  check/traycheck.cpp check/traycheck.h
  page/drawrequest.cpp page/drawrequest.h
  page/holepictures.cpp page/holepictures.h
  page/inputhandlers.cpp
  page/logandfonts.h
  page/pagefactory.cpp page/pagefactory.h
  page/pagecontrols.cpp
  page/pagehandlers.h
  page/pagestart.cpp
  page/pagestate.h
  page/svgdelegate.cpp page/svgdelegate.h
  page/tbmainwindow.cpp page/tbmainwindow.h
)
