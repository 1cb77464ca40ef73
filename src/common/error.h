// SPDX-License-Identifier: GPL-3.0-or-later
// The one base of the program's own errors.
//
// Every module throws its failures as a kind of kolmira::Error (the engine's
// cad::CadError, a page's drawing and form-reading errors), each carrying the
// text the user reads on a message board. what() holds the same text in
// UTF-8, so that code written against std::exception still reads it right;
// but a catch block that turns an error into a text calls
// current_error_text() and never decodes what() itself: decoding it as the
// locale's 8-bit text garbles Chinese wherever that locale is not UTF-8.
#pragma once

#include <QString>

#include <stdexcept>

namespace kolmira {

class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message);

    // The message as the user reads it.
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// The text of the exception being handled; call it inside a catch block only.
// The message of a kolmira::Error, "内存不足" for a failed allocation, what()
// of any other standard exception read as UTF-8, "未知错误" for anything else.
QString current_error_text();

} // namespace kolmira
