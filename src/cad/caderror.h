// SPDX-License-Identifier: GPL-3.0-or-later
// The one error type of the CAD engine. Every failure of the engine (a missing
// file, layer, block or dimension style, a refused value, a write error) is
// thrown as CadError; its message names the thing concerned.
#pragma once

#include <QString>

#include <stdexcept>

namespace kolmira::cad {

class CadError : public std::runtime_error
{
public:
    explicit CadError(const QString &message);

    // The message as the user reads it (what() holds the same text in UTF-8).
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace kolmira::cad
