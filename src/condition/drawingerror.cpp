// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawingerror.h"

#include "conditionparams.h"

#include "cad/caderror.h"

#include <new>

namespace kolmira::condition {

// Rethrows the current exception and picks its text by type; the std::exception handler comes
// after the specific ones, which it would otherwise shadow.
QString current_error_text()
{
    try {
        // With no exception being handled, this ends the program through std::terminate.
        throw;
    } catch (const DrawingError &e) {
        return e.message();
    } catch (const cad::CadError &e) {
        return e.message();
    } catch (const FormReadError &e) {
        return e.message();
    } catch (const std::bad_alloc &) {
        return QStringLiteral("内存不足");
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("未知错误");
    }
}

} // namespace kolmira::condition
