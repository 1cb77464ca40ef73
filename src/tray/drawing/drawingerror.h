// SPDX-License-Identifier: GPL-3.0-or-later
// Why a tray layout could not be drawn, as the user reads it on the message
// board: geometry no drawing can be made from (a calming line that misses
// the dead-zone circle, a band that holds no hole, a lattice too large) or a
// template that lacks a frame field. The engine's own failures come as
// cad::CadError; the job turns either into its failure report through
// current_error_text().
#pragma once

#include "common/error.h"

namespace kolmira::tray {

class DrawingError : public Error
{
public:
    using Error::Error;
};

// A form text that does not read as the number a job input needs. No job
// is started then.
class FormReadError : public Error
{
public:
    using Error::Error;
};

} // namespace kolmira::tray
