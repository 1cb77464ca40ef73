# SPDX-License-Identifier: GPL-3.0-or-later
# The tray drawing routines and the drawing job: sources relative to src/tray.
list(APPEND tray_sources
  holegrid.cpp holegrid.h
  trayscale.h
  drawing/dimensiontexts.cpp drawing/dimensiontexts.h
  drawing/drawingerror.h
  drawing/exclusion.cpp drawing/exclusion.h
  drawing/holes.cpp drawing/holes.h
  drawing/outline.cpp drawing/outline.h
  drawing/primitives.cpp drawing/primitives.h
  drawing/scaling.cpp drawing/scaling.h
  drawing/titleblock.cpp drawing/titleblock.h
  job/tbcadthread.cpp job/tbcadthread.h
  job/tbopendrawpic.h
  job/trayconf.cpp job/trayconf.h
  job/trayjobs.cpp job/trayjobs.h
  job/traydrawing.cpp job/traydrawing.h
)
