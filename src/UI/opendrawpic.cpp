// SPDX-License-Identifier: GPL-3.0-or-later
#include "opendrawpic.h"

#include "common/error.h"

#include "cad/dxf.h"

#include <QFileInfo>
#include <QMutexLocker>

namespace kolmira::ui {

// Reads a drawing on a worker thread and keeps the document or the error text behind a mutex,
// stored before the signal that announces it.
OPENDRAWPIC::OPENDRAWPIC(QString path, QObject *parent)
    : QThread(parent)
    , m_path(std::move(path))
{}

OPENDRAWPIC::~OPENDRAWPIC()
{
    // Destroying a QThread that still runs is fatal, and run() uses the members.
    wait();
}

std::unique_ptr<cad::Document> OPENDRAWPIC::takeDocument()
{
    QMutexLocker lock(&m_mutex);
    return std::move(m_document);
}

QString OPENDRAWPIC::failureReason() const
{
    QMutexLocker lock(&m_mutex);
    return m_failureReason;
}

void OPENDRAWPIC::run()
{
    emit open_drawpic_start();
    const QFileInfo file(m_path);
    if (m_path.isEmpty() || !file.isFile()) {
        emit open_drawpic_nofile();
        return;
    }
    try {
        std::unique_ptr<cad::Document> document = cad::dxf::load(file.absoluteFilePath());
        // The document is handed to the GUI thread, which shows it.
        {
            // The lock ends before the signal is emitted, since a directly connected slot calling
            // takeDocument() would otherwise deadlock on it.
            QMutexLocker lock(&m_mutex);
            m_document = std::move(document);
        }
        emit open_drawpic_sucessed();
    } catch (...) {
        {
            QMutexLocker lock(&m_mutex);
            m_failureReason = current_error_text();
        }
        emit open_drawpic_failed();
    }
}

} // namespace kolmira::ui
