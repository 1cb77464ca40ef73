// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into every test program: as soon as the application object exists,
// the process-wide opener refuses everything, so that no test ever hands a
// file or a link to an outside application. A test that checks what would
// be opened puts a recorder in its place (test::RecordingOpener).
#include "UI/opener.h"

#include <QCoreApplication>

namespace {

void refuseTheDesktop()
{
    kolmira::ui::setUrlOpener([](const QUrl &url) {
        qWarning("test: refused to open %s outside the program", qPrintable(url.toString()));
        return false;
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(refuseTheDesktop)
