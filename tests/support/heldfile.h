// SPDX-License-Identifier: GPL-3.0-or-later
// A file that a job can only read once the test hands it over: the job then
// waits inside its work, and the test sees the page while the job runs. The
// job is held where it opens the file (openRegularFile's gate for tests).
#pragma once

#include <QString>

#include <memory>

namespace kolmira::test {

class HeldFile
{
public:
    // Holds every reader of the file (an existing one) from now on.
    explicit HeldFile(const QString &path);
    // Hands the file over if the test has not (a job may still wait for it).
    ~HeldFile();
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

    bool made() const { return m_made; }

    // Hands the file to the job once it opens it; false when it does not
    // within the time.
    bool release(int msecs = 30000);

    struct Gate;

private:
    std::shared_ptr<Gate> m_gate;
    bool m_made = false;
    bool m_released = false;
};

} // namespace kolmira::test
