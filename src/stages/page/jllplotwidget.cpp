// SPDX-License-Identifier: GPL-3.0-or-later
#include "jllplotwidget.h"

#include "stages/check/jllgilliland.h"
#include "stages/drawing/chinesefont.h"
#include "stages/drawing/jllmarkerbox.h"
#include "stages/drawing/jllticker.h"

#include "UI/savefolders.h"
#include "common/filefailure.h"
#include "common/savefile.h"

#include <QAction>
#include <QEvent>
#include <QImageWriter>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <qcustomplot.h>

namespace kolmira::stages {

namespace {

// Draws the fitted curve once, at construction; later calls change the view or the design point
// laid over it. The tool bar's actions lead to back, saveFigure and the canvas's rectangle mode,
// whose finished drag goes to zoomTo. Zooming pushes the previous axis ranges on a stack that back
// pops, and the Back button is enabled while that stack holds a view. Mouse moves over the canvas,
// and its leave event, keep the coordinate read-out current. The plot owns its graphs and items,
// so the pointers held here are cleared when those are removed.
const QString chartTitle = QStringLiteral("吉利兰图（多项式拟合）");
const QString xLabel = QStringLiteral("(R-Rₘᵢₙ)/(R+1)");
const QString yLabel = QStringLiteral("(N-Nₘᵢₙ)/(N+1)");
const QString saveCaption = QStringLiteral("保存图片");
const QString saveFileName = QStringLiteral("吉利兰图.png");
const QString saveFilter = QStringLiteral("图片文件 (*.png)");

constexpr double axisLower = 0.01;
constexpr double axisUpper = 1;
// A decade below the axes' start: a point at x = 0.005 is accepted by mark_point although it lies
// left of the opening view.
constexpr double markerLower = 0.001;
constexpr int curveSamples = 1000;
constexpr int translucent = 179; // 0.7 of full opacity
// A drag shorter than this is a click, not a zoom rectangle.
constexpr int minZoomPixels = 5;

// The chart canvas, whose preferred size is the figure's.
class JllCanvas : public QCustomPlot
{
public:
    JllCanvas(QWidget *parent, QSize preferred)
        : QCustomPlot(parent)
        , m_preferred(preferred)
    {}
    // The layout asks for this when it sizes the chart; it is a wish, so the canvas can still grow
    // or shrink with the window.
    QSize sizeHint() const override { return m_preferred; }

private:
    QSize m_preferred;
};

} // namespace

// Creates the actions and the read-out but connects nothing: the owning widget does that, as the
// tools need its canvas and its view history.
CustomNavigationToolbar::CustomNavigationToolbar(QWidget *parent)
    : QToolBar(parent)
{
    backAction = addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Back"));
    backAction->setToolTip(QStringLiteral("回到上一个视图"));
    zoomAction = addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                           QStringLiteral("Zoom"));
    zoomAction->setCheckable(true);
    zoomAction->setToolTip(QStringLiteral("拖出矩形放大图表"));
    saveAction = addAction(style()->standardIcon(QStyle::SP_DialogSaveButton),
                           QStringLiteral("Save"));
    saveAction->setToolTip(QStringLiteral("保存图片"));
    auto *spacer = new QWidget(this);
    // The empty widget takes up the spare width, which pushes the read-out added after it to the
    // right end.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(spacer);
    coordinates = new QLabel(this);
    coordinates->setObjectName(QStringLiteral("coordinates"));
    addWidget(coordinates);
    // There is no earlier view yet; zoomTo enables the action with the first view it stores.
    backAction->setEnabled(false);
}

JililanPlotWidget::JililanPlotWidget(QWidget *parent, QSizeF figsize_)
    : QWidget(parent)
    , figsize(figsize_)
{
    // Creates the canvas that plot_jililan draws on, so it has to come first.
    init_ui();
    plot_jililan();
}

// Canvas and tool bar are child widgets, which Qt deletes with this one.
JililanPlotWidget::~JililanPlotWidget() = default;

double JililanPlotWidget::polynomial_function(double x)
{
    return gillilandY(x);
}

QList<double> JililanPlotWidget::polynomial_function(const QList<double> &x)
{
    return gillilandY(x);
}

double JililanPlotWidget::points(double pt) const
{
    // A point is 1/72 inch: at 96 dpi, 12 pt gives 12 * 96 / 72 = 16 pixels.
    return pt * logicalDpiY() / 72.0;
}

void JililanPlotWidget::init_ui()
{
    setup_chinese_font();
    // The default 4 x 4 inches become 384 x 384 pixels at 96 dpi.
    const QSize preferred(qRound(figsize.width() * logicalDpiX()),
                          qRound(figsize.height() * logicalDpiY()));
    canvas = new JllCanvas(this, preferred);
    canvas->setObjectName(QStringLiteral("canvas"));
    toolbar = new CustomNavigationToolbar(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(toolbar);
    layout->addWidget(canvas);

    connect(toolbar->backAction, &QAction::triggered, this, &JililanPlotWidget::back);
    connect(toolbar->saveAction, &QAction::triggered, this, &JililanPlotWidget::saveFigure);
    connect(toolbar->zoomAction, &QAction::toggled, this, [this](bool on) {
        // In custom mode the plot draws the dragged rectangle and reports it but leaves the axes
        // alone, so zoomTo can clip it and store the old view before anything moves.
        canvas->setSelectionRectMode(on ? QCP::srmCustom : QCP::srmNone);
        canvas->setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
    });
    connect(canvas->selectionRect(), &QCPSelectionRect::accepted, this,
            [this](const QRect &rect, QMouseEvent *) { zoomTo(rect); });
    connect(canvas, &QCustomPlot::mouseMove, this,
            [this](QMouseEvent *event) { showCoordinates(event->position().toPoint()); });
    // The leave event is delivered to the canvas, not to this widget, hence the filter.
    canvas->installEventFilter(this);
}

void JililanPlotWidget::plot_jililan()
{
    QList<double> xs;
    xs.reserve(curveSamples);
    // 1000 samples span 999 steps, so the step is 0.99 / 999, about 0.000991. The loop gives the
    // first 999 samples and the end is appended as exactly 1, free of accumulated rounding.
    const double step = (axisUpper - axisLower) / (curveSamples - 1);
    for (int i = 0; i < curveSamples - 1; ++i)
        xs.append(i * step + axisLower);
    xs.append(axisUpper);
    QList<double> ys = polynomial_function(xs);
    // A logarithmic axis has no place for zero or negative values; clamping also holds the curve
    // inside the opening view.
    for (double &y : ys)
        y = std::clamp(y, axisLower, axisUpper);

    QCPGraph *curve = canvas->addGraph();
    curve->setName(chartTitle);
    curve->setPen(QPen(QColor(0, 0, 255), points(1)));
    // The last argument says that the keys are already ascending, as the loop above makes them, so
    // the plot skips its sort.
    curve->setData(QVector<double>(xs.cbegin(), xs.cend()), QVector<double>(ys.cbegin(), ys.cend()),
                   true);
    canvas->legend->setVisible(false);

    auto *title = new QCPTextElement(canvas, chartTitle, chartFont(12, true));
    // The rounding comes before the integer halving: at 96 dpi, 20 pt is 26.67 pixels, rounded to
    // 27 and halved to 13.
    title->setMargins(QMargins(0, 0, 0, qRound(points(20)) / 2));
    // The axis rectangle starts out in row 0; the new row moves it down and frees the cell for the
    // title.
    canvas->plotLayout()->insertRow(0);
    canvas->plotLayout()->addElement(0, 0, title);

    const QSharedPointer<QCPAxisTicker> ticker(new JllLogTicker);
    QFont labelFont(QStringLiteral("DejaVu Sans"), 9);
    labelFont.setBold(true);
    const QFont tickFont = chartFont(9, false);
    for (QCPAxis *axis : {canvas->xAxis, canvas->yAxis}) {
        axis->setScaleType(QCPAxis::stLogarithmic);
        axis->setTicker(ticker);
        // Set after the logarithmic scale, which adjusts a range it cannot show, such as the
        // plot's default one that starts at 0.
        axis->setRange(axisLower, axisUpper);
        axis->setTickLabelFont(tickFont);
        axis->setLabelFont(labelFont);
        axis->grid()->setPen(QPen(QColor(0x66, 0x66, 0x66), points(0.7), Qt::SolidLine));
        axis->grid()->setSubGridVisible(true);
        axis->grid()->setSubGridPen(QPen(QColor(0xbb, 0xbb, 0xbb), points(0.3), Qt::DashLine));
        axis->grid()->setZeroLinePen(Qt::NoPen);
    }
    canvas->xAxis->setLabel(xLabel);
    canvas->yAxis->setLabel(yLabel);
    // A frame on all four sides, ticks and numbers only at the bottom and left.
    for (QCPAxis *axis : {canvas->xAxis2, canvas->yAxis2}) {
        axis->setVisible(true);
        axis->setTicks(false);
        axis->setTickLabels(false);
    }
    // The frame axes take over later range changes of the main axes, from a zoom as well as from a
    // step back.
    connect(canvas->xAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), canvas->xAxis2,
            qOverload<const QCPRange &>(&QCPAxis::setRange));
    connect(canvas->yAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), canvas->yAxis2,
            qOverload<const QCPRange &>(&QCPAxis::setRange));
    canvas->replot();
}

bool JililanPlotWidget::mark_point(double x, double y)
{
    // Comes before the range test, so a refused point also removes the previous one.
    clear_marked_point();
    // Written as a negated conjunction so that NaN is refused too: its comparisons are false,
    // which makes the whole test true.
    if (!(x >= markerLower && x <= 1 && y >= markerLower && y <= 1))
        return false;
    const QString coordinates = fixed3Text(x) + QStringLiteral(", ") + fixed3Text(y);
    const QColor red(255, 0, 0);

    marked_point = canvas->addGraph();
    marked_point->setName(QStringLiteral("标记点(") + coordinates + QLatin1Char(')'));
    marked_point->setLineStyle(QCPGraph::lsNone);
    marked_point->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, red, red, points(4)));
    marked_point->setData(QVector<double>{x}, QVector<double>{y}, true);

    QPen guide(QColor(255, 0, 0, translucent), points(1), Qt::DashLine);
    // A straight line item runs on through its two points without end. They fix its direction
    // only, so the guides cross the whole chart in a zoomed view as well.
    vertical_line_x = new QCPItemStraightLine(canvas);
    vertical_line_x->setPen(guide);
    vertical_line_x->point1->setCoords(x, axisLower);
    vertical_line_x->point2->setCoords(x, axisUpper);
    horizontal_line_y = new QCPItemStraightLine(canvas);
    horizontal_line_y->setPen(guide);
    horizontal_line_y->point1->setCoords(axisLower, y);
    horizontal_line_y->point2->setCoords(axisUpper, y);

    // An invisible tracer holds the point's chart coordinates for the box to hang on. The box then
    // follows the point through a zoom while its distance stays fixed in pixels.
    m_boxAnchor = new QCPItemTracer(canvas);
    m_boxAnchor->setStyle(QCPItemTracer::tsNone);
    m_boxAnchor->position->setCoords(x, y);
    const double fontPt = 8;
    // At 96 dpi, 0.3 * 8 = 2.4 pt is 3.2 pixels, rounded to 3.
    const int pad = qRound(points(0.3 * fontPt));
    coord_text = new JllCoordinateBox(canvas, points(0.3 * fontPt));
    coord_text->setText(QLatin1Char('(') + coordinates + QLatin1Char(')'));
    coord_text->setFont(chartFont(fontPt, false));
    coord_text->setPadding(QMargins(pad, pad, pad, pad));
    coord_text->setBrush(QColor(255, 255, 0, translucent));
    coord_text->setPen(QPen(QColor(0, 0, 0, translucent), 1));
    coord_text->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
    coord_text->position->setType(QCPItemPosition::ptAbsolute);
    coord_text->position->setParentAnchor(m_boxAnchor->position);
    // Pixels relative to the tracer, with y counted downwards: the negative value puts the box's
    // lower left corner up and to the right of the point, by 13.3 pixels at 96 dpi.
    coord_text->position->setCoords(points(10), -points(10));

    canvas->replot();
    return true;
}

void JililanPlotWidget::clear_marked_point()
{
    if (marked_point) {
        // The plot deletes the graph, so the pointer has to be reset, or the next call would
        // remove it a second time. The items below follow the same rule.
        canvas->removeGraph(marked_point);
        marked_point = nullptr;
    }
    // Goes through the addresses of the members, since resetting copies of the pointers would
    // leave the members dangling.
    for (QCPItemStraightLine **line : {&vertical_line_x, &horizontal_line_y}) {
        if (*line) {
            canvas->removeItem(*line);
            *line = nullptr;
        }
    }
    if (coord_text) {
        canvas->removeItem(coord_text);
        coord_text = nullptr;
    }
    if (m_boxAnchor) {
        canvas->removeItem(m_boxAnchor);
        m_boxAnchor = nullptr;
    }
    canvas->replot();
}

void JililanPlotWidget::zoomTo(const QRect &pixelRect)
{
    const QRect area = canvas->axisRect()->rect();
    // A drag up or to the left gives a rectangle of negative size, which is normalized first; the
    // part outside the axes is then cut off.
    const QRect rect = pixelRect.normalized() & area;
    // One short side is enough to ignore the drag: 200 x 4 pixels does nothing.
    if (rect.width() < minZoomPixels || rect.height() < minZoomPixels)
        return;
    const QCPRange x = canvas->xAxis->range();
    const QCPRange y = canvas->yAxis->range();
    canvas->axisRect()->zoom(QRectF(rect), {canvas->xAxis, canvas->yAxis});
    // Axes refuse a range too small to show. Storing the view in that case would give Back a step
    // that changes nothing.
    if (canvas->xAxis->range() == x && canvas->yAxis->range() == y)
        return; // as deep as the axes go
    m_history.push_back({x.lower, x.upper, y.lower, y.upper});
    toolbar->backAction->setEnabled(true);
    canvas->replot();
}

// With views A, B and C reached by two zooms the stack holds A and B: the first call returns to B,
// the second to A, and the button is then disabled.
void JililanPlotWidget::back()
{
    if (m_history.empty())
        return;
    const View view = m_history.back();
    m_history.pop_back();
    canvas->xAxis->setRange(view.xLower, view.xUpper);
    canvas->yAxis->setRange(view.yLower, view.yUpper);
    toolbar->backAction->setEnabled(!m_history.empty());
    canvas->replot();
}

void JililanPlotWidget::saveFigure()
{
    const QString path = dialogs.saveFile(this, saveCaption,
                                          ui::saveDialogStartPath(ui::SaveDialogKind::ChartPicture,
                                                                  saveFileName),
                                          saveFilter);
    // An empty path means that no file was chosen, so it ends without a message.
    if (path.isEmpty())
        return;
    // Taken after the dialog, from the chart as it stands: the zoomed view and the design point
    // are part of the picture.
    const QImage picture = canvas->toPixmap().toImage();
    SaveFile file(path);
    QString failure;
    if (!file.open(QIODevice::WriteOnly)) {
        failure = fileFailureReason(file);
    } else {
        QImageWriter writer(&file, "png");
        // A short write noted by the file takes precedence over the writer's own error text. The
        // file is committed only once the whole picture has been written.
        if (!writer.write(picture))
            failure = file.shortWrite().value_or(
                fileFailureReason(path, writer.errorString(), errno));
        else if (const auto why = commitFile(file))
            failure = *why;
    }
    // Only a finished save is noted for this kind of dialog; a failed one gets the warning with
    // its path and reason.
    if (failure.isEmpty())
        ui::noteSavedFile(ui::SaveDialogKind::ChartPicture, path);
    else
        dialogs.message(this, ui::MessageIcon::Warning, saveCaption,
                        QStringLiteral("图片保存失败：") + path + QStringLiteral("\n") + failure);
}

void JililanPlotWidget::showCoordinates(const QPoint &pixel)
{
    QString text;
    // The conversion follows the logarithmic scale: halfway along an axis from 0.01 to 1 it reads
    // 0.1. Outside the axes the text stays empty.
    if (canvas->axisRect()->rect().contains(pixel))
        text = format_coord(canvas->xAxis->pixelToCoord(pixel.x()),
                            canvas->yAxis->pixelToCoord(pixel.y()));
    toolbar->coordinates->setText(text);
}

bool JililanPlotWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Once the pointer has left, no mouse move follows to empty the read-out. The event is passed
    // on, not consumed.
    if (watched == canvas && event->type() == QEvent::Leave)
        toolbar->coordinates->clear();
    return QWidget::eventFilter(watched, event);
}

} // namespace kolmira::stages
