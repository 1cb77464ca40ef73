// SPDX-License-Identifier: GPL-3.0-or-later
// The window that shows a saved drawing, where the program used to open it
// in an outside CAD program. The file is read (and checked) off the GUI
// thread; the window itself lives in the GUI thread.
//
//   auto *w = new DrawingWindow;             // GUI thread
//   w->setAttribute(Qt::WA_DeleteOnClose);
//   w->openFile(path);                       // reads in a worker thread
//   w->show();
// or, with a document already read by a worker: w->setDrawing(doc, path).
#pragma once

#include <QMainWindow>

#include <memory>

class QLabel;

namespace kolmira::cad {

class Document;
class DrawingView;

class DrawingWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit DrawingWindow(QWidget *parent = nullptr);
    ~DrawingWindow() override;

    void setDrawing(std::shared_ptr<const Document> document, const QString &path);
    // Reads the DXF file in a worker thread and shows it when done; a file
    // that cannot be read shows why (and emits loadFailed).
    void openFile(const QString &path);
    DrawingView *view() const { return m_view; }
    QString filePath() const { return m_path; }

signals:
    void loaded();
    void loadFailed(const QString &message);

private:
    void setPath(const QString &path);

    DrawingView *m_view;
    QLabel *m_position;
    QString m_path;
    quint64 m_generation = 0;
};

} // namespace kolmira::cad
