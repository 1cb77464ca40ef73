// SPDX-License-Identifier: GPL-3.0-or-later
// A file that a job can only read once the test hands it over: the job then
// waits inside its work, and the test sees the page while the job runs.
#pragma once

#include <QString>

namespace kolmira::test {

class HeldFile
{
public:
    // Puts a pipe in the file's place and keeps its bytes aside.
    explicit HeldFile(const QString &path);
    // Hands the file over if the test has not (a job may still wait for it).
    ~HeldFile();
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

    bool made() const { return m_made; }

    // Hands the file's bytes to the job once it opens it; false when it does
    // not within the time.
    bool release(int msecs = 30000);

private:
    QString m_path;
    bool m_made = false;
    bool m_released = false;
};

} // namespace kolmira::test
