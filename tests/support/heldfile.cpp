// SPDX-License-Identifier: GPL-3.0-or-later
#include "heldfile.h"

#include "common/regularfile.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QTest>
#include <QWaitCondition>

namespace kolmira::test {

// Shared with the reader held in it, which may still wait when the test is
// over.
struct HeldFile::Gate
{
    QString path; // canonical
    QMutex mutex;
    QWaitCondition opened;
    bool reached = false;
    bool released = false;
};

namespace {

// A test that fails before it releases the file does not hang the program.
constexpr int longestHold = 120000;

} // namespace

HeldFile::HeldFile(const QString &path)
    : m_gate(std::make_shared<Gate>())
{
    m_gate->path = QFileInfo(path).canonicalFilePath();
    if (m_gate->path.isEmpty())
        return;
    setReadGateForTests([gate = m_gate](const QString &read) {
        if (QFileInfo(read).canonicalFilePath() != gate->path)
            return;
        QMutexLocker lock(&gate->mutex);
        gate->reached = true;
        const QDeadlineTimer deadline(longestHold);
        while (!gate->released && !deadline.hasExpired())
            gate->opened.wait(&gate->mutex, deadline);
    });
    m_made = true;
}

HeldFile::~HeldFile()
{
    release(0);
    setReadGateForTests({});
}

bool HeldFile::release(int msecs)
{
    if (!m_made || m_released)
        return m_released;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        {
            QMutexLocker lock(&m_gate->mutex);
            if (m_gate->reached || clock.elapsed() >= msecs) {
                m_gate->released = true;
                m_gate->opened.wakeAll();
                if (!m_gate->reached)
                    break;
                m_released = true;
                return true;
            }
        }
        QTest::qWait(5);
    }
    // Nobody came: readers from now on pass.
    setReadGateForTests({});
    return false;
}

} // namespace kolmira::test
