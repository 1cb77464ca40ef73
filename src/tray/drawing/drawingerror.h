// SPDX-License-Identifier: GPL-3.0-or-later
// Why a tray layout could not be drawn, as the user reads it. The tray
// module reports its failures with the condition module's error types, so
// one text of the error being handled serves both pages.
#pragma once

#include "condition/conditionparams.h"
#include "condition/drawingerror.h"

namespace kolmira::tray {

// Thrown by the drawing routines and the job for geometry no drawing can be
// made from; the engine's cad::CadError names a missing template record.
using condition::DrawingError;
// A form text that does not read as the number a job input needs.
using condition::FormReadError;
// The user's text of the exception being handled (inside a catch block).
using condition::current_error_text;

} // namespace kolmira::tray
