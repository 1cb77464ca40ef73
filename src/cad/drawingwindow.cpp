// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawingwindow.h"

#include "caderror.h"
#include "common/error.h"
#include "document.h"
#include "drawingview.h"
#include "dxf.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QThread>
#include <QToolBar>

namespace kolmira::cad {

// Builds a main window around one DrawingView and feeds it either a ready document or one loaded
// from a DXF file in a thread of its own. The toolbar actions call straight into the view, and its
// cursorMoved signal comes back as coordinates in the status bar. A load hands its result to the
// GUI thread as a queued call, and m_generation decides there whether that result still counts.
// The generation and the widgets are touched only in the GUI thread, so they need no lock.
DrawingWindow::DrawingWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_view(new DrawingView(this))
    , m_position(new QLabel(this))
{
    setObjectName(QStringLiteral("DrawingWindow"));
    m_view->setObjectName(QStringLiteral("drawingView"));
    setCentralWidget(m_view);
    QToolBar *bar = addToolBar(QStringLiteral("查看"));
    bar->setObjectName(QStringLiteral("toolBar_view"));
    bar->setMovable(false);
    QAction *fit = bar->addAction(QStringLiteral("适应窗口"));
    fit->setObjectName(QStringLiteral("action_fit"));
    fit->setShortcut(QKeySequence(Qt::Key_F));
    fit->setToolTip(QStringLiteral("整个图形适应窗口 (F)"));
    connect(fit, &QAction::triggered, m_view, &DrawingView::fitToWindow);
    QAction *in = bar->addAction(QStringLiteral("放大"));
    in->setObjectName(QStringLiteral("action_zoomIn"));
    in->setShortcut(QKeySequence::ZoomIn);
    // Buttons have no cursor position to zoom about, so the middle of the view stays in place. The
    // factors 1.5 and 1/1.5 undo each other, unless zoomAt clamps the scale at a limit.
    connect(in, &QAction::triggered, this, [this] { m_view->zoomAt(1.5, m_view->rect().center()); });
    QAction *out = bar->addAction(QStringLiteral("缩小"));
    out->setObjectName(QStringLiteral("action_zoomOut"));
    out->setShortcut(QKeySequence::ZoomOut);
    connect(out, &QAction::triggered, this,
            [this] { m_view->zoomAt(1 / 1.5, m_view->rect().center()); });
    statusBar()->addPermanentWidget(m_position);
    statusBar()->showMessage(QStringLiteral("滚轮缩放，拖动平移，双击适应窗口"));
    connect(m_view, &DrawingView::cursorMoved, this, [this](double x, double y) {
        m_position->setText(QStringLiteral("%1, %2").arg(x, 0, 'f', 2).arg(y, 0, 'f', 2));
    });
    setPath(QString());
    resize(1000, 720);
}

DrawingWindow::~DrawingWindow() = default;

// An empty path gives the title "图形 - 图形查看"; otherwise only the file name is shown, without its
// directory.
void DrawingWindow::setPath(const QString &path)
{
    m_path = path;
    const QString name = path.isEmpty() ? QStringLiteral("图形") : QFileInfo(path).fileName();
    setWindowTitle(QStringLiteral("%1 - 图形查看").arg(name));
}

void DrawingWindow::setDrawing(std::shared_ptr<const Document> document, const QString &path)
{
    ++m_generation; // a load still under way no longer counts
    setPath(path);
    m_view->setDocument(std::move(document));
}

void DrawingWindow::openFile(const QString &path)
{
    setPath(path);
    m_view->setDocument(nullptr);
    m_view->setMessage(QStringLiteral("正在打开 %1 …").arg(QFileInfo(path).fileName()));
    // Opening A and then B numbers them, say, 1 and 2: if A finishes last, its 1 no longer matches
    // and its result is dropped. The older load itself is not interrupted.
    const quint64 generation = ++m_generation;
    QPointer<DrawingWindow> self(this);
    QThread *thread = QThread::create([self, path, generation] {
        std::shared_ptr<const Document> doc;
        QString error;
        try {
            // If this throws, doc stays null, which is what selects the failure branch later.
            doc = dxf::load(path);
        } catch (const std::exception &) {
            error = current_error_text(); // CadError's own text, Chinese intact
        } catch (...) {
            error = QStringLiteral("打开图形时出现未知错误: %1").arg(path);
        }
        // Back to the GUI thread (through the application object, which
        // outlives the window); the window may be gone by then.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, doc, error, generation] {
                // The null test must come first, as it guards the read of m_generation.
                if (!self || self->m_generation != generation)
                    return;
                if (doc) {
                    self->m_view->setDocument(doc);
                    emit self->loaded();
                } else {
                    self->m_view->setMessage(QStringLiteral("无法打开图形文件：\n%1").arg(error));
                    emit self->loadFailed(error);
                }
            },
            Qt::QueuedConnection);
    });
    // The thread has no parent, so closing the window neither waits for it nor destroys it while
    // running; it deletes itself once finished.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

} // namespace kolmira::cad
