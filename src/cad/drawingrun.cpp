// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawingrun.h"

#include "common/error.h"

namespace kolmira::cad {

QString runDrawing(const std::function<void(Application &)> &draw, const RunLog &log)
{
    // Every document of this application is closed when it goes out of scope.
    Application acad;
    try {
        draw(acad);
    } catch (...) {
        const QString reason = current_error_text();
        log.logger.error(log.failed + reason);
        try {
            acad.quit();
        } catch (...) {
            // Closing without saving is all the clean-up there is.
        }
        return reason;
    }
    // The file is written: what follows cannot make the drawing a failure.
    try {
        for (Document *document : acad.documents().list())
            document->close(false);
        acad.quit();
    } catch (...) {
        log.logger.error(log.closing + current_error_text());
    }
    return QString();
}

} // namespace kolmira::cad
