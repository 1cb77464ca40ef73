// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a saved drawing for viewing, for every drawing page. The worker checks the file
// and reads it off the GUI thread; the page shows the drawing it read in the
// engine's viewer window from the GUI thread.
#pragma once

#include "cad/document.h"

#include <QMutex>
#include <QString>
#include <QThread>

#include <memory>

namespace kolmira::ui {

class OPENDRAWPIC : public QThread
{
    Q_OBJECT

public:
    // path: the drawing to open, absolute; empty when there is none.
    explicit OPENDRAWPIC(QString path, QObject *parent = nullptr);
    ~OPENDRAWPIC() override;

    const QString &path() const { return m_path; }
    // After open_drawpic_sucessed: the drawing read, handed over once.
    std::unique_ptr<cad::Document> takeDocument();
    // After open_drawpic_failed: why the file could not be read.
    QString failureReason() const;

signals:
    void open_drawpic_start();
    void open_drawpic_nofile();
    void open_drawpic_failed();
    void open_drawpic_sucessed();

protected:
    void run() override;

private:
    const QString m_path;
    mutable QMutex m_mutex;
    std::unique_ptr<cad::Document> m_document;
    QString m_failureReason;
};

} // namespace kolmira::ui
