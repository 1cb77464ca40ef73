// SPDX-License-Identifier: GPL-3.0-or-later
// The Gilliland chart of the shortcut page: the correlation on log-log axes
// with the design point, under a tool bar of three tools (step back to the
// previous view, zoom into a dragged rectangle, save the chart as a picture)
// and the pointer's chart coordinates.
//
// Sizes given in points (line widths, marker size, offsets) are turned into
// pixels with the widget's logical dpi, as text sizes are.
#pragma once

#include "UI/dialogs.h"

#include <QList>
#include <QSizeF>
#include <QToolBar>
#include <QWidget>

#include <vector>

class QAction;
class QCPGraph;
class QCPItemStraightLine;
class QCPItemTracer;
class QCustomPlot;
class QLabel;

namespace kolmira::stages {

class JllCoordinateBox;

// The chart's tool bar: "Back", "Zoom" (a toggle) and "Save", and at its
// right end the read-out of the pointer's coordinates.
class CustomNavigationToolbar : public QToolBar
{
    Q_OBJECT
public:
    explicit CustomNavigationToolbar(QWidget *parent = nullptr);

    QAction *backAction = nullptr;
    QAction *zoomAction = nullptr;
    QAction *saveAction = nullptr;
    QLabel *coordinates = nullptr;
};

class JililanPlotWidget : public QWidget
{
    Q_OBJECT
public:
    // figsize: the chart's preferred size in inches.
    explicit JililanPlotWidget(QWidget *parent = nullptr, QSizeF figsize = QSizeF(4, 4));
    ~JililanPlotWidget() override;

    // The Gilliland fit (see check/jllgilliland.h).
    static double polynomial_function(double x);
    static QList<double> polynomial_function(const QList<double> &x);

    // Replaces the design point: draws it with its dashed guide lines and its
    // coordinate box when 0.001 <= x, y <= 1, else leaves the chart without
    // one. Answers whether it was drawn. The view does not change.
    bool mark_point(double x, double y);
    // Takes the design point off the chart; harmless without one.
    void clear_marked_point();

    // The tools, also reached from the tool bar.
    // Zooms into the pixel rectangle of the chart (a drag of the zoom tool);
    // a rectangle narrower than a few pixels is a click and does nothing.
    void zoomTo(const QRect &pixelRect);
    // Goes back to the view before the last zoom.
    void back();
    // Asks for a file and saves the chart there as a PNG picture.
    void saveFigure();

    // The save dialog and the warning box of "Save".
    ui::DialogHooks dialogs;

    const QSizeF figsize;
    QCustomPlot *canvas = nullptr;
    CustomNavigationToolbar *toolbar = nullptr;

    // The design point's elements while it is shown, else nullptr.
    QCPGraph *marked_point = nullptr;
    QCPItemStraightLine *vertical_line_x = nullptr;
    QCPItemStraightLine *horizontal_line_y = nullptr;
    JllCoordinateBox *coord_text = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void init_ui();
    void plot_jililan();
    double points(double pt) const;
    void showCoordinates(const QPoint &pixel);

    QCPItemTracer *m_boxAnchor = nullptr;
    struct View
    {
        double xLower, xUpper, yLower, yUpper;
    };
    std::vector<View> m_history; // the view before each zoom
};

} // namespace kolmira::stages
