// SPDX-License-Identifier: GPL-3.0-or-later
// Why a condition diagram could not be drawn, as the user reads it on the
// message board. The drawing steps throw it (or the engine's cad::CadError)
// and the job turns either into its failure report.
#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

namespace kolmira::condition {

class DrawingError : public std::runtime_error
{
public:
    explicit DrawingError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The user's text of the exception being handled (call inside a catch block):
// the message of DrawingError and cad::CadError, what() of anything else.
QString current_error_text();

} // namespace kolmira::condition
