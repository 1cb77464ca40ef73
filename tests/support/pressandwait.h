// SPDX-License-Identifier: GPL-3.0-or-later
// A request made as the user makes it: the button pressed, then the wait for
// the signal that says how it ended.
#pragma once

#include <QAbstractButton>
#include <QSignalSpy>

namespace kolmira::test {

// Presses the button and waits for the outcome signal, whose one argument
// says whether the request succeeded; false also when the signal does not
// come within msecs.
template<typename Sender, typename Signal>
bool pressAndWait(QAbstractButton *button, const Sender *sender, Signal outcome, int msecs)
{
    QSignalSpy finished(sender, outcome);
    button->click();
    if (finished.isEmpty() && !finished.wait(msecs))
        return false;
    return finished.first().first().toBool();
}

} // namespace kolmira::test
