// SPDX-License-Identifier: GPL-3.0-or-later
#include "error.h"

#include <exception>
#include <new>

namespace kolmira {

Error::Error(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{}

QString current_error_text()
{
    // Outside a catch block there is nothing to rethrow, and "throw;" would
    // end the program.
    if (!std::current_exception())
        return QStringLiteral("未知错误");
    try {
        throw;
    } catch (const Error &e) {
        return e.message();
    } catch (const std::bad_alloc &) {
        return QStringLiteral("内存不足");
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("未知错误");
    }
}

} // namespace kolmira
