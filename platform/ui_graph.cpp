/*
 * Graphs (plots, items, cursors, axes), stripcharts and canvases on top of
 * QCustomPlot and QPainter.
 *
 * Changes only mark the control; the plot is redrawn at the next display
 * flush, so any number of changes between two screen refreshes costs one
 * replot. A stripchart keeps the newest points of each trace in a ring and
 * draws the last "points per screen" of them. Its traces sit on a layer of
 * their own with its own paint buffer: when only new points arrived and the
 * ranges stand, a refresh redraws the traces alone over the cached
 * background, axes, grid and tick labels.
 */
#include "ui_internal.h"

#include <qcustomplot.h>

#include <QPainter>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>
#include <cstdio>

using namespace ui;

namespace {

// Axis labels that show offset + gain * value.
class gain_ticker : public QCPAxisTicker {
  public:
    // Implements graph, stripchart and canvas controls. setup_graph and setup_canvas build each
    // control's widget and model. The exported setters look the control up by panel and number,
    // change the model or the QCustomPlot objects and mark the control dirty; push_graph later
    // turns those dirty bits into a queued replot or a repaint of the trace layer alone. A
    // stripchart keeps its samples in a flat ring, one row of trace values per point, and
    // render_control_vector redraws graphs and canvases into a print painter. The gain and offset
    // fields map a tick t to the label offset + gain * t.
    double gain = 1.0, offset = 0.0;
    // The value -1 leaves formatting to QCustomPlot. Values 0 to 15, as checked by
    // ui_graph_set_axis_precision, print that many decimals in fixed notation.
    int digits = -1; // -1 automatic

  protected:
    // Steps that are round in the units shown, not in the plotted ones (a
    // count axis that reads in percent gets ticks at whole percents).
    double getTickStep(const QCPRange &range) override {
        // Applies only to a pure positive scale. The range is scaled into shown units, a step is
        // chosen there and then scaled back. For example, with gain 0.5, a step of 20 shown units
        // becomes 40 plotted units. With an offset, or a gain that is not positive, the plain step
        // is used.
        if (!(gain > 0) || offset != 0.0) return QCPAxisTicker::getTickStep(range);
        return QCPAxisTicker::getTickStep(QCPRange(gain * range.lower, gain * range.upper)) / gain;
    }
    QString getTickLabel(double tick, const QLocale &locale, QChar format, int precision) override {
        // For example, with gain 0.5 and offset 10, tick 40 reads 30.
        double v = offset + gain * tick;
        if (digits >= 0) return QString::number(v, 'f', digits);
        // Values within 1e-12 of zero print as 0, so a rounding residue from offset + gain * tick
        // does not show at the zero tick.
        if (std::fabs(v) < 1e-12) v = 0;
        return QCPAxisTicker::getTickLabel(v, locale, format, precision);
    }
};

// A drawing surface that keeps what was drawn on it: as pixels for the
// screen and, up to a bound, as the drawing operations themselves, so that a
// printed page can draw it again at the printer's resolution.
class canvas_widget : public QWidget {
  public:
    explicit canvas_widget(QWidget *parent) : QWidget(parent) {}
    // pm is the screen copy that paintEvent blits. Printing falls back to it once recording has
    // overflowed.
    QPixmap pm;
    std::vector<std::function<void(QPainter &)>> ops; // drawn since the last clear
    bool ops_overflow = false;                        // more than max_ops: only the pixels remain
    // Caps the recorded operations. Past the cap, draws still reach the pixels, but ops_overflow
    // makes printing use pm instead of replaying ops.
    static const size_t max_ops = 4096;

    // Draws op on the pixels and records it.
    void draw(std::function<void(QPainter &)> op) {
        // The pixmap is resized first, so op draws at the widget's current size.
        ensure_size();
        {
            // The painter is scoped so that it ends before op is moved into the list and before
            // update repaints from pm.
            QPainter p(&pm);
            op(p);
        }
        if (ops.size() < max_ops)
            ops.push_back(std::move(op));
        else
            ops_overflow = true;
        update();
    }
    // The record is emptied first, so the fill becomes the first recorded op. The fill reads
    // size() when it runs, so a replay during printing covers the widget's size at that moment.
    void clear(const QColor &color) {
        ops.clear();
        ops_overflow = false;
        draw([color, this](QPainter &p) { p.fillRect(QRect(QPoint(0, 0), size()), color); });
    }

    // A new pixmap is filled white and the old one copied into its top-left corner. Growing keeps
    // what was drawn, shrinking crops it, and recorded ops are not replayed.
    void ensure_size() {
        if (pm.size() != size()) {
            QPixmap n(size());
            n.fill(Qt::white);
            if (!pm.isNull()) {
                QPainter p(&n);
                p.drawPixmap(0, 0, pm);
            }
            pm = n;
        }
    }

  protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.drawPixmap(0, 0, pm);
    }
};

// Upper bound that cursor_of checks in addition to the number of cursors actually created.
const int max_cursors = 4;
// Minimum ring length in points. setup_graph takes the larger of this and the points per screen,
// so more history than one screen is kept.
const int strip_capacity = 4096;

// Unknown line styles fall back to a solid line.
Qt::PenStyle pen_style(int line_style) {
    switch (line_style) {
    case UI_LINE_DASH:
        return Qt::DashLine;
    case UI_LINE_DOT:
        return Qt::DotLine;
    case UI_LINE_DASH_DOT:
        return Qt::DashDotLine;
    default:
        return Qt::SolidLine;
    }
}

QPen make_pen(int rgb, int plot_style, int line_style) {
    QPen pen(rgb_color(rgb));
    // Only UI_PLOT_FAT_LINE gives a 2-pixel pen; every other plot style draws 1 pixel wide.
    pen.setWidthF(plot_style == UI_PLOT_FAT_LINE ? 2.0 : 1.0);
    pen.setStyle(pen_style(line_style));
    return pen;
}

// strip selects which kind is expected. A control of the other kind, or one whose plot was never
// built, yields UI_ERR_KIND; a failed lookup leaves lookup's own error in err.
control *graph_control(int panel, int number, int *err, bool strip) {
    control *c = lookup(panel, number, err);
    if (!c) return nullptr;
    bool ok = strip ? c->kind == UI_KIND_STRIPCHART : c->kind == UI_KIND_GRAPH;
    if (!ok || !c->graph || !c->graph->plot) {
        *err = UI_ERR_KIND;
        return nullptr;
    }
    return c;
}

control *canvas_control(int panel, int number, int *err) {
    control *c = lookup(panel, number, err);
    // When the control is not found, the null result carries lookup's error. A found control that
    // is not a canvas, or has no widget, yields UI_ERR_KIND.
    if (c && (c->kind != UI_KIND_CANVAS || !c->body)) {
        *err = UI_ERR_KIND;
        return nullptr;
    }
    return c;
}

// Any type code other than the three integer kinds reads doubles, so callers check the code with
// valid_type first.
double element(const void *data, int type, int i) {
    switch (type) {
    case UI_DATA_I16:
        return static_cast<const int16_t *>(data)[i];
    case UI_DATA_U16:
        return static_cast<const uint16_t *>(data)[i];
    case UI_DATA_I32:
        return static_cast<const int32_t *>(data)[i];
    default:
        return static_cast<const double *>(data)[i];
    }
}

bool valid_type(int type) {
    // Relies on the data type codes running consecutively from UI_DATA_I16 to UI_DATA_DOUBLE.
    return type >= UI_DATA_I16 && type <= UI_DATA_DOUBLE;
}

// One counter serves every graph, so a handle is unique across graphs and is not handed out again
// after its plot is deleted.
int next_plot_handle = 1;

// Records either a plottable or an item, with the other null. ui_graph_delete_plot and the query
// functions find the entry later by its handle.
int add_plot(control *c, QCPAbstractPlottable *pl, QCPAbstractItem *item) {
    graph_plot gp;
    gp.handle = next_plot_handle++;
    gp.plottable = pl;
    gp.item = item;
    c->graph->plots.push_back(gp);
    mark_dirty(c, DIRTY_GRAPH);
    return gp.handle;
}

// n is 0-based here. Each straight line passes through two points, (x,0) and (x,1) or (0,y) and
// (1,y), so it spans the whole axis rect whatever the ranges are. A transparent cursor is hidden,
// not removed.
void draw_cursor(graph_model *g, int n) {
    graph_cursor &cur = g->cursors[(size_t)n];
    QPen pen(rgb_color(cur.rgb));
    pen.setStyle(Qt::DashLine);
    cur.vline->setPen(pen);
    cur.hline->setPen(pen);
    cur.vline->point1->setCoords(cur.x, 0);
    cur.vline->point2->setCoords(cur.x, 1);
    cur.hline->point1->setCoords(0, cur.y);
    cur.hline->point2->setCoords(1, cur.y);
    cur.vline->setVisible(!cur.transparent);
    cur.hline->setVisible(!cur.transparent);
}

// Copies the data into double vectors. Without x the keys are the indices 0..n-1, which are
// already sorted, and setData is told so, which lets it skip sorting. An n of 0 gives an empty
// plot that still gets a handle.
int plot_arrays(control *c, const void *x, const void *y, int n, int x_type, int y_type, int plot_style,
                int point_style, int line_style, int rgb) {
    QCustomPlot *plot = c->graph->plot;
    QVector<double> keys(n), values(n);
    for (int i = 0; i < n; i++) {
        keys[i] = x ? element(x, x_type, i) : i;
        values[i] = element(y, y_type, i);
    }
    if (plot_style == UI_PLOT_VBARS) {
        auto *bars = new QCPBars(plot->xAxis, plot->yAxis);
        bars->setData(keys, values, x == nullptr);
        double w = 1.0;
        // Bar width is the mean key spacing: keys 0, 10, 20 and 30 give |30 - 0| / 3 = 10. One
        // point, or none, keeps width 1.
        if (n > 1) w = std::fabs(keys[n - 1] - keys[0]) / (n - 1);
        bars->setWidth(w);
        bars->setPen(QPen(rgb_color(rgb)));
        bars->setBrush(rgb_color(rgb));
        return add_plot(c, bars, nullptr);
    }
    QCPGraph *g = plot->addGraph(plot->xAxis, plot->yAxis);
    g->setData(keys, values, x == nullptr);
    g->setPen(make_pen(rgb, plot_style, line_style));
    g->setAdaptiveSampling(true);
    // UI_PLOT_POINTS removes the line and, when no point style is given, falls through to disc
    // markers below.
    if (plot_style == UI_PLOT_POINTS) g->setLineStyle(QCPGraph::lsNone);
    if (plot_style == UI_PLOT_STEP) g->setLineStyle(QCPGraph::lsStepLeft);
    if (point_style != UI_POINT_NONE || plot_style == UI_PLOT_POINTS) {
        QCPScatterStyle::ScatterShape shape = point_style == UI_POINT_CROSS    ? QCPScatterStyle::ssCross
                                              : point_style == UI_POINT_SQUARE ? QCPScatterStyle::ssSquare
                                                                               : QCPScatterStyle::ssDisc;
        g->setScatterStyle(QCPScatterStyle(shape, rgb_color(rgb), 4));
    }
    return add_plot(c, g, nullptr);
}

// Null for any other axis code; callers turn that into UI_ERR_ARGUMENT.
QCPAxis *axis_of(QCustomPlot *plot, int axis) {
    switch (axis) {
    case UI_AXIS_X:
        return plot->xAxis;
    case UI_AXIS_Y:
        return plot->yAxis;
    case UI_AXIS_Y_RIGHT:
        return plot->yAxis2;
    default:
        return nullptr;
    }
}

// Null when the axis uses a ticker of another class.
gain_ticker *ticker_of(QCPAxis *a) {
    return dynamic_cast<gain_ticker *>(a->ticker().data());
}

// A stripchart trace. Qt draws a line wider than one pixel through its
// general stroker, which joins every two segments with trigonometry and
// fills the outline: for the chart's 2-pixel traces that cost more than all
// other painting of a refresh. On the screen such a trace is drawn instead
// as three 1-pixel polylines, one pixel apart to the right and down, which
// cover what a plain 2-pixel line covers to within a pixel at the joins;
// dashes keep their length. Printing and export keep the real pen.
class strip_graph : public QCPGraph {
  public:
    using QCPGraph::QCPGraph;

  protected:
    void drawLinePlot(QCPPainter *painter, const QVector<QPointF> &lines) const override {
        const QPen pen = painter->pen();
        // The thin-line path is skipped for pens of width 1 or less, for invisible pens, and for
        // antialiased, vectorized or uncached painting.
        if (pen.widthF() <= 1.0 || pen.style() == Qt::NoPen || painter->antialiasing() ||
            painter->modes().testFlag(QCPPainter::pmVectorized) ||
            painter->modes().testFlag(QCPPainter::pmNoCaching)) {
            QCPGraph::drawLinePlot(painter, lines);
            return;
        }
        QPen thin(pen);
        thin.setWidth(1);
        thin.setCosmetic(true);
        if (pen.style() != Qt::SolidLine) {
            // Qt expresses dash patterns in pen widths, so each length is multiplied by the
            // original width to keep its size at width 1. For example, a pattern of 4,2 on a
            // 2-pixel pen becomes 8,4 pixels.
            QVector<qreal> dashes = pen.dashPattern(); // in pen widths
            for (qreal &d : dashes)
                d *= pen.widthF();
            thin.setDashPattern(dashes);
        }
        painter->setPen(thin);
        static const QPointF offsets[] = {{0, 0}, {1, 0}, {0, 1}};
        QVector<QPointF> shifted(lines.size());
        for (const QPointF &o : offsets) {
            for (int i = 0; i < lines.size(); i++)
                shifted[i] = lines[i] + o;
            drawPolyline(painter, shifted);
        }
        // Puts the original pen back, so the painter leaves in the state it came in.
        painter->setPen(pen);
    }
};

// Adds one black trace on the stripchart's trace layer.
QCPGraph *add_trace(graph_model *g) {
    // Uses strip_graph so that screen drawing takes the thin-polyline path. Without a trace layer
    // the graph stays on the plot's current layer.
    QCPGraph *graph = new strip_graph(g->plot->xAxis, g->plot->yAxis);
    graph->setPen(QPen(Qt::black));
    if (g->trace_layer) graph->setLayer(g->trace_layer);
    return graph;
}

// Copies the newest min(count, points per screen) points of each visible trace out of the ring,
// oldest first, at keys 0..shown-1. Point p of trace t sits at p * traces + t, and the newest
// point sits just before head. For example, with capacity 8, head 2 and shown 4, (2 - 4 + i + 8) %
// 8 gives 6, 7, 0, 1.
void push_strip(control *c) {
    graph_model *g = c->graph.get();
    int n = (int)g->traces.size();
    int shown = std::min(g->count, g->points_per_screen);
    QVector<double> keys(shown), values(shown);
    for (int i = 0; i < shown; i++)
        keys[i] = i;
    for (int t = 0; t < n; t++) {
        strip_trace &tr = g->traces[(size_t)t];
        if (!tr.graph) continue;
        tr.graph->setVisible(tr.visible);
        if (!tr.visible) continue; // hidden traces cost nothing
        for (int i = 0; i < shown; i++) {
            int pt = (g->head - shown + i + g->capacity) % g->capacity;
            values[i] = g->ring[(size_t)pt * (size_t)n + (size_t)t];
        }
        tr.graph->setData(keys, values, true);
    }
    // The x range spans the screen width in points, not the data count, so a partly filled chart
    // draws from the left. The range is set only when it differs, because push_graph treats a
    // changed range as needing a full replot.
    const QCPRange x(0, std::max(1, g->points_per_screen - 1));
    if (g->plot->xAxis->range() != x) g->plot->xAxis->setRange(x);
}

} // namespace

namespace ui {

// Builds the plot, its axes with gain tickers and small fonts, the configured ranges and labels
// and the cursors. For a stripchart it also builds the trace layer, the traces and the ring, then
// connects the mouse handlers. The handlers capture the control pointer and read c->graph on every
// event.
void setup_graph(control *c, QWidget *parent, const graph_config &cfg) {
    auto *plot = new QCustomPlot(parent);
    c->graph = std::make_unique<graph_model>();
    graph_model *g = c->graph.get();
    g->plot = plot;
    g->is_strip = c->kind == UI_KIND_STRIPCHART;
    plot->setNoAntialiasingOnDrag(true);
    plot->setPlottingHint(QCP::phFastPolylines, true);
    plot->axisRect()->setBackground(QBrush(rgb_color(cfg.plot_color)));
    // The area outside the axis rect takes the parent's window colour, so the graph blends into
    // its panel.
    plot->setBackground(QBrush(parent->palette().color(QPalette::Window)));
    for (QCPAxis *a : {plot->xAxis, plot->yAxis}) {
        QSharedPointer<gain_ticker> t(new gain_ticker);
        a->setTicker(t);
        a->grid()->setVisible(cfg.grid);
        QFont f = a->tickLabelFont();
        f.setPointSizeF(7.5);
        a->setTickLabelFont(f);
        a->setLabelFont(f);
    }
    plot->xAxis->setRange(cfg.xmin, cfg.xmax);
    plot->yAxis->setRange(cfg.ymin, cfg.ymax);
    plot->xAxis->setLabel(QString::fromLatin1(cfg.xname.c_str()));
    plot->yAxis->setLabel(QString::fromLatin1(cfg.yname.c_str()));
    plot->axisRect()->setAutoMargins(QCP::msAll);
    g->zoom = cfg.zoom;
    if (cfg.zoom) {
        plot->setInteractions(QCP::iRangeZoom | QCP::iRangeDrag);
    }

    for (int i = 0; i < cfg.cursors; i++) {
        graph_cursor cur;
        cur.vline = new QCPItemStraightLine(plot);
        cur.hline = new QCPItemStraightLine(plot);
        cur.vline->setSelectable(false);
        cur.hline->setSelectable(false);
        // Each cursor starts at the middle of the configured ranges.
        cur.x = (cfg.xmin + cfg.xmax) / 2;
        cur.y = (cfg.ymin + cfg.ymax) / 2;
        g->cursors.push_back(cur);
        draw_cursor(g, i);
    }

    if (g->is_strip) {
        // A stripchart is redrawn many times a second: plain lines paint
        // several times faster than antialiased ones.
        plot->setNotAntialiasedElements(QCP::aeAll);
        // One polyline per trace: the segment-by-segment drawing QCustomPlot
        // prefers costs a call through the paint engine per point.
        plot->setPlottingHint(QCP::phFastPolylines, false);
        // The traces get a buffered layer of their own on top, so new points
        // repaint them without the rest. Every other layer (the overlay, which
        // a stripchart does not use, moved below the traces) shares one
        // buffer: each paint then blends two buffers instead of four.
        plot->addLayer("traces", plot->layer("overlay"), QCustomPlot::limAbove);
        g->trace_layer = plot->layer("traces");
        g->trace_layer->setMode(QCPLayer::lmBuffered);
        if (QCPLayer *overlay = plot->layer("overlay")) overlay->setMode(QCPLayer::lmLogical);
        g->points_per_screen = cfg.points_per_screen;
        // The ring holds at least strip_capacity points, so raising points per screen up to that
        // bound needs no regrowth and still has history to show.
        g->capacity = std::max(strip_capacity, cfg.points_per_screen);
        for (int t = 0; t < cfg.traces; t++) {
            strip_trace tr;
            tr.graph = add_trace(g);
            g->traces.push_back(tr);
        }
        // Holds capacity times traces values, all zero.
        g->ring.assign((size_t)g->capacity * g->traces.size(), 0.0);
        plot->xAxis->setRange(0, std::max(1, cfg.points_per_screen - 1));
    }

    // Dragging cursors; Ctrl + click zooms in (left) or out (right) when
    // zoom is enabled.
    QObject::connect(plot, &QCustomPlot::mousePress, [c](QMouseEvent *e) {
        graph_model *gm = c->graph.get();
        QCustomPlot *p = gm->plot;
        // Ctrl+Shift is excluded, so only a plain Ctrl click zooms.
        const bool zoom_click =
            gm->zoom && (e->modifiers() & Qt::ControlModifier) && !(e->modifiers() & Qt::ShiftModifier);
        if (zoom_click && (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)) {
            // Control with the left button zooms in around the point, with
            // the right button out.
            const double factor = e->button() == Qt::LeftButton ? 0.5 : 2.0;
            // Scales each axis about the coordinate under the mouse. A factor of 0.5 halves the
            // span, so 0..100 clicked at 40 becomes 20..70.
            p->xAxis->scaleRange(factor, p->xAxis->pixelToCoord(e->position().x()));
            p->yAxis->scaleRange(factor, p->yAxis->pixelToCoord(e->position().y()));
            mark_dirty(c, DIRTY_GRAPH);
            return;
        }
        if (e->button() != Qt::LeftButton) return;
        // Picks the enabled, visible cursor whose vertical line is nearest the click and within 7
        // pixels; only horizontal distance counts. dragging holds that cursor's index plus one, or
        // 0 for none.
        double best = 7.0;
        gm->dragging = 0;
        for (size_t i = 0; i < gm->cursors.size(); i++) {
            const graph_cursor &cur = gm->cursors[i];
            if (!cur.enabled || cur.transparent) continue;
            double d = std::fabs(p->xAxis->coordToPixel(cur.x) - e->position().x());
            if (d < best) {
                best = d;
                gm->dragging = (int)i + 1;
            }
        }
        // Range dragging is switched off while a cursor is dragged, so the plot does not pan under
        // it. The release handler switches it back on only when zoom is enabled.
        if (gm->dragging) p->setInteraction(QCP::iRangeDrag, false);
    });
    QObject::connect(plot, &QCustomPlot::mouseMove, [c](QMouseEvent *e) {
        graph_model *gm = c->graph.get();
        if (!gm->dragging) return;
        QCustomPlot *p = gm->plot;
        graph_cursor &cur = gm->cursors[(size_t)gm->dragging - 1];
        QCPRange xr = p->xAxis->range(), yr = p->yAxis->range();
        // Clamping to the visible ranges pins a cursor at the edge when it is dragged past the
        // axis rect.
        cur.x = std::max(xr.lower, std::min(xr.upper, p->xAxis->pixelToCoord(e->position().x())));
        cur.y = std::max(yr.lower, std::min(yr.upper, p->yAxis->pixelToCoord(e->position().y())));
        draw_cursor(gm, gm->dragging - 1);
        // A queued replot merges several mouse moves into one redraw, and it needs no mark_dirty.
        p->replot(QCustomPlot::rpQueuedReplot);
    });
    QObject::connect(plot, &QCustomPlot::mouseRelease, [c](QMouseEvent *) {
        graph_model *gm = c->graph.get();
        int n = gm->dragging;
        if (!n) return;
        gm->dragging = 0;
        if (gm->zoom) gm->plot->setInteraction(QCP::iRangeDrag, true);
        // The end of a drag is reported as a commit whose data1 is the 1-based cursor number.
        dispatch(c->owner, c, UI_EVENT_COMMIT, n, 0);
    });
    c->body = plot;
}

// Sizes the widget and its pixmap to the control. A negative colour leaves the white fill from
// ensure_size and records nothing for printing.
void setup_canvas(control *c, QWidget *parent) {
    auto *w = new canvas_widget(parent);
    w->resize(c->width, c->height);
    w->ensure_size();
    if (c->color >= 0) w->clear(rgb_color(c->color));
    c->body = w;
}

// Receives the control's dirty bits. Only DIRTY_STRIP alone takes the fast path. Any other bit
// forces a full queued replot, with the traces refreshed first unless the chart is paused.
void push_graph(control *c, unsigned bits) {
    graph_model *g = c->graph.get();
    if (!g || !g->plot) return;
    if (g->is_strip && g->trace_layer && bits == DIRTY_STRIP) {
        // Only the points changed: a paused chart stands still; otherwise,
        // with the x range as it was, the traces' layer alone is redrawn
        // (QCustomPlot falls back to a whole replot while its buffers are
        // not yet drawn).
        if (g->paused) return;
        const QCPRange x = g->plot->xAxis->range();
        push_strip(c);
        // If push_strip changed the x range, the axes and grid are stale and a full replot
        // follows.
        if (g->plot->xAxis->range() == x) {
            g->trace_layer->replot();
            return;
        }
        g->plot->replot(QCustomPlot::rpQueuedReplot);
        return;
    }
    if ((bits & DIRTY_STRIP) && !g->paused) push_strip(c);
    g->plot->replot(QCustomPlot::rpQueuedReplot);
}

} // namespace ui

extern "C" {

// ---- graphs ----

int ui_graph_plot_y(int panel, int number, const void *y, int n, int y_type, int plot_style, int point_style,
                    int line_style, int rgb) {
    int err;
    control *c = graph_control(panel, number, &err, false);
    if (!c) return err;
    if (!y || n < 0 || !valid_type(y_type)) return UI_ERR_ARGUMENT;
    // A null x makes the sample indices the keys.
    return plot_arrays(c, nullptr, y, n, 0, y_type, plot_style, point_style, line_style, rgb);
}

int ui_graph_plot_xy(int panel, int number, const void *x, const void *y, int n, int x_type, int y_type,
                     int plot_style, int point_style, int line_style, int rgb) {
    int err;
    control *c = graph_control(panel, number, &err, false);
    if (!c) return err;
    if (!x || !y || n < 0 || !valid_type(x_type) || !valid_type(y_type)) return UI_ERR_ARGUMENT;
    return plot_arrays(c, x, y, n, x_type, y_type, plot_style, point_style, line_style, rgb);
}

int ui_graph_plot_line(int panel, int number, double x1, double y1, double x2, double y2, int line_style,
                       int rgb) {
    int err;
    control *c = graph_control(panel, number, &err, false);
    if (!c) return err;
    // A line is an item, not a plottable, so it holds no points and is later removed through
    // removeItem.
    auto *line = new QCPItemLine(c->graph->plot);
    line->start->setCoords(x1, y1);
    line->end->setCoords(x2, y2);
    line->setPen(make_pen(rgb, UI_PLOT_THIN_LINE, line_style));
    return add_plot(c, nullptr, line);
}

int ui_graph_plot_rect(int panel, int number, double x1, double y1, double x2, double y2, int frame_rgb,
                       int fill_rgb) {
    int err;
    control *c = graph_control(panel, number, &err, false);
    if (!c) return err;
    auto *rect = new QCPItemRect(c->graph->plot);
    // The corners are ordered so that topLeft has the smaller x and the larger y: (5,1) and (2,4)
    // give topLeft (2,4) and bottomRight (5,1).
    rect->topLeft->setCoords(std::min(x1, x2), std::max(y1, y2));
    rect->bottomRight->setCoords(std::max(x1, x2), std::min(y1, y2));
    rect->setPen(frame_rgb == UI_COLOR_NONE ? QPen(Qt::NoPen) : QPen(rgb_color(frame_rgb)));
    rect->setBrush(fill_rgb == UI_COLOR_NONE ? QBrush(Qt::NoBrush) : QBrush(rgb_color(fill_rgb)));
    // On the background layer, data plotted on the usual layers draws over the rectangle.
    rect->setLayer("background");
    return add_plot(c, nullptr, rect);
}

// Anchors the text's left edge at (x, y). vertical chooses whether the text hangs below the point
// (AlignTop) or sits above it (AlignBottom).
static int plot_text(int panel, int number, double x, double y, const char *text, int rgb, int bg_rgb,
                     int point_size, Qt::Alignment vertical) {
    int err;
    control *c = graph_control(panel, number, &err, false);
    if (!c) return err;
    if (!text) return UI_ERR_ARGUMENT;
    auto *t = new QCPItemText(c->graph->plot);
    t->position->setCoords(x, y);
    t->setPositionAlignment(Qt::AlignLeft | vertical);
    t->setText(QString::fromLatin1(text));
    t->setColor(rgb_color(rgb));
    if (bg_rgb != UI_COLOR_NONE) t->setBrush(QBrush(rgb_color(bg_rgb)));
    if (point_size > 0) {
        QFont f = t->font();
        f.setPointSize(point_size);
        t->setFont(f);
    }
    return add_plot(c, nullptr, t);
}

int ui_graph_plot_text(int panel, int number, double x, double y, const char *text, int rgb, int bg_rgb,
                       int point_size) {
    return plot_text(panel, number, x, y, text, rgb, bg_rgb, point_size, Qt::AlignTop);
}

int ui_graph_plot_text_above(int panel, int number, double x, double y, const char *text, int rgb, int bg_rgb,
                             int point_size) {
    return plot_text(panel, number, x, y, text, rgb, bg_rgb, point_size, Qt::AlignBottom);
}

int ui_graph_delete_plot(int panel, int number, int handle) {
    int err;
    control *c = graph_control(panel, number, &err, false);
    if (!c) return err;
    auto &plots = c->graph->plots;
    QCustomPlot *plot = c->graph->plot;
    bool found = false;
    // Handle -1 removes every plot. Walking backwards keeps the unvisited indices valid while
    // entries are erased.
    for (size_t i = plots.size(); i-- > 0;) {
        if (handle != -1 && plots[i].handle != handle) continue;
        if (plots[i].plottable) plot->removePlottable(plots[i].plottable);
        if (plots[i].item) plot->removeItem(plots[i].item);
        plots.erase(plots.begin() + (long)i);
        found = true;
    }
    mark_dirty(c, DIRTY_GRAPH);
    // An unknown handle gives UI_ERR_INDEX, but -1 succeeds even on an empty graph. The control is
    // marked dirty in either case.
    return found || handle == -1 ? UI_OK : UI_ERR_INDEX;
}

int ui_graph_plot_count(int panel, int number, int *count) {
    int err;
    control *c = graph_control(panel, number, &err, false);
    if (!c) return err;
    if (!count) return UI_ERR_ARGUMENT;
    *count = (int)c->graph->plots.size();
    return UI_OK;
}

// Writes at most max handles in creation order. n receives the number written, not the total,
// which ui_graph_plot_count gives.
int ui_graph_plot_handles(int panel, int number, int *handles, int max, int *n) {
    int err;
    control *c = graph_control(panel, number, &err, false);
    if (!c) return err;
    if (!n || (max > 0 && !handles)) return UI_ERR_ARGUMENT;
    int k = 0;
    for (const graph_plot &gp : c->graph->plots)
        if (k < max) handles[k++] = gp.handle;
    *n = k;
    return UI_OK;
}

static const graph_plot *plot_of(control *c, int handle) {
    for (const graph_plot &gp : c->graph->plots)
        if (gp.handle == handle) return &gp;
    return nullptr;
}

// Only graph plots hold points, so a bar or item handle yields UI_ERR_INDEX. Points come out in
// key order, at most max, and a null x or y skips that column.
int ui_graph_plot_points(int panel, int number, int handle, double *x, double *y, int max, int *n) {
    int err;
    control *c = graph_control(panel, number, &err, false);
    if (!c) return err;
    if (!n) return UI_ERR_ARGUMENT;
    const graph_plot *gp = plot_of(c, handle);
    auto *g = gp ? dynamic_cast<QCPGraph *>(gp->plottable) : nullptr;
    if (!g) return UI_ERR_INDEX;
    int k = 0;
    for (auto it = g->data()->constBegin(); it != g->data()->constEnd() && k < max; ++it, ++k) {
        if (x) x[k] = it->key;
        if (y) y[k] = it->value;
    }
    *n = k;
    return UI_OK;
}

int ui_graph_plot_text_of(int panel, int number, int handle, char *buf, int size) {
    int err;
    control *c = graph_control(panel, number, &err, false);
    if (!c) return err;
    if (!buf || size <= 0) return UI_ERR_ARGUMENT;
    const graph_plot *gp = plot_of(c, handle);
    auto *t = gp ? dynamic_cast<QCPItemText *>(gp->item) : nullptr;
    if (!t) return UI_ERR_INDEX;
    QByteArray text = t->text().toLatin1();
    // The text, converted to Latin-1, is cut to size - 1 bytes and always terminated.
    std::snprintf(buf, (size_t)size, "%s", text.constData());
    return UI_OK;
}

int ui_graph_save_image(int panel, int number, const char *png_path) {
    int err;
    control *c = graph_control(panel, number, &err, false);
    if (!c) return err;
    if (!png_path || !*png_path) return UI_ERR_ARGUMENT;
    // Flushes pending changes and replots at once, so the image shows the current state rather
    // than the last painted frame.
    ui_flush_displays();
    c->graph->plot->replot(QCustomPlot::rpImmediateRefresh);
    // Twice the screen size, so the picture stays sharp in a document.
    return c->graph->plot->savePng(QString::fromLocal8Bit(png_path), 0, 0, 2.0) ? UI_OK : UI_ERR_FILE;
}

int ui_graph_set_axis_range(int panel, int number, int axis, double min, double max) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    // Axis functions accept graphs and stripcharts alike, unlike the plot functions.
    if (!c->graph || !c->graph->plot) return UI_ERR_KIND;
    QCPAxis *a = axis_of(c->graph->plot, axis);
    if (!a) return UI_ERR_ARGUMENT;
    // The negated comparison also rejects NaN, and equal bounds are refused.
    if (!(min < max) || !std::isfinite(min) || !std::isfinite(max)) return UI_ERR_ARGUMENT;
    a->setRange(min, max);
    // Setting a range on the right axis also makes that axis visible.
    if (axis == UI_AXIS_Y_RIGHT) a->setVisible(true);
    for (size_t i = 0; i < c->graph->cursors.size(); i++)
        draw_cursor(c->graph.get(), (int)i);
    mark_dirty(c, DIRTY_GRAPH);
    return UI_OK;
}

int ui_graph_get_axis_range(int panel, int number, int axis, double *min, double *max) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    if (!c->graph || !c->graph->plot) return UI_ERR_KIND;
    QCPAxis *a = axis_of(c->graph->plot, axis);
    if (!a) return UI_ERR_ARGUMENT;
    if (min) *min = a->range().lower;
    if (max) *max = a->range().upper;
    return UI_OK;
}

int ui_graph_set_axis_gain(int panel, int number, int axis, double gain, double offset) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    if (!c->graph || !c->graph->plot) return UI_ERR_KIND;
    QCPAxis *a = axis_of(c->graph->plot, axis);
    if (!a) return UI_ERR_ARGUMENT;
    gain_ticker *t = ticker_of(a);
    // An axis with a ticker of another class gets a new gain_ticker, which starts with automatic
    // digits.
    if (!t) {
        QSharedPointer<gain_ticker> nt(new gain_ticker);
        a->setTicker(nt);
        t = nt.data();
    }
    t->gain = gain;
    t->offset = offset;
    mark_dirty(c, DIRTY_GRAPH);
    return UI_OK;
}

int ui_graph_set_axis_name(int panel, int number, int axis, const char *name) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    if (!c->graph || !c->graph->plot) return UI_ERR_KIND;
    QCPAxis *a = axis_of(c->graph->plot, axis);
    if (!a || !name) return UI_ERR_ARGUMENT;
    a->setLabel(QString::fromLatin1(name));
    mark_dirty(c, DIRTY_GRAPH);
    return UI_OK;
}

int ui_graph_set_axis_precision(int panel, int number, int axis, int digits) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    if (!c->graph || !c->graph->plot) return UI_ERR_KIND;
    QCPAxis *a = axis_of(c->graph->plot, axis);
    if (!a || digits < -1 || digits > 15) return UI_ERR_ARGUMENT;
    // Digits are stored only when the axis uses a gain_ticker; otherwise the call still reports
    // success.
    if (gain_ticker *t = ticker_of(a)) t->digits = digits;
    mark_dirty(c, DIRTY_GRAPH);
    return UI_OK;
}

int ui_graph_set_axis_visible(int panel, int number, int axis, int visible) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    if (!c->graph || !c->graph->plot) return UI_ERR_KIND;
    QCPAxis *a = axis_of(c->graph->plot, axis);
    if (!a) return UI_ERR_ARGUMENT;
    a->setVisible(visible != 0);
    mark_dirty(c, DIRTY_GRAPH);
    return UI_OK;
}

static graph_cursor *cursor_of(int panel, int number, int cursor, int *err, control **out) {
    control *c = graph_control(panel, number, err, false);
    if (!c) return nullptr;
    // Cursor numbers are 1-based and checked against both the cursors created and max_cursors. out
    // is written only on success.
    if (cursor < 1 || cursor > (int)c->graph->cursors.size() || cursor > max_cursors) {
        *err = UI_ERR_INDEX;
        return nullptr;
    }
    *out = c;
    return &c->graph->cursors[(size_t)cursor - 1];
}

int ui_graph_set_cursor(int panel, int number, int cursor, double x, double y) {
    int err;
    control *c;
    graph_cursor *cur = cursor_of(panel, number, cursor, &err, &c);
    if (!cur) return err;
    cur->x = x;
    cur->y = y;
    draw_cursor(c->graph.get(), cursor - 1);
    mark_dirty(c, DIRTY_GRAPH);
    return UI_OK;
}

int ui_graph_get_cursor(int panel, int number, int cursor, double *x, double *y) {
    int err;
    control *c;
    graph_cursor *cur = cursor_of(panel, number, cursor, &err, &c);
    if (!cur) return err;
    if (x) *x = cur->x;
    if (y) *y = cur->y;
    return UI_OK;
}

int ui_graph_set_cursor_color(int panel, int number, int cursor, int rgb) {
    int err;
    control *c;
    graph_cursor *cur = cursor_of(panel, number, cursor, &err, &c);
    if (!cur) return err;
    cur->rgb = rgb;
    draw_cursor(c->graph.get(), cursor - 1);
    mark_dirty(c, DIRTY_GRAPH);
    return UI_OK;
}

int ui_graph_set_cursor_enabled(int panel, int number, int cursor, int enabled) {
    int err;
    control *c;
    graph_cursor *cur = cursor_of(panel, number, cursor, &err, &c);
    if (!cur) return err;
    // Disabling only excludes the cursor from mouse picking. It stays drawn, so nothing is marked
    // dirty.
    cur->enabled = enabled != 0;
    return UI_OK;
}

int ui_graph_set_cursor_transparent(int panel, int number, int cursor, int transparent) {
    int err;
    control *c;
    graph_cursor *cur = cursor_of(panel, number, cursor, &err, &c);
    if (!cur) return err;
    cur->transparent = transparent != 0;
    draw_cursor(c->graph.get(), cursor - 1);
    mark_dirty(c, DIRTY_GRAPH);
    return UI_OK;
}

int ui_graph_set_zoom_enabled(int panel, int number, int enabled) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    if (!c->graph || !c->graph->plot) return UI_ERR_KIND;
    c->graph->zoom = enabled != 0;
    // Wheel zoom and drag panning switch together. The Ctrl-click zoom in the press handler reads
    // the same flag.
    c->graph->plot->setInteraction(QCP::iRangeZoom, c->graph->zoom);
    c->graph->plot->setInteraction(QCP::iRangeDrag, c->graph->zoom);
    return UI_OK;
}

// ---- stripcharts ----

int ui_strip_set_trace_count(int panel, int number, int traces) {
    int err;
    control *c = graph_control(panel, number, &err, true);
    if (!c) return err;
    if (traces < 1 || traces > 64) return UI_ERR_ARGUMENT;
    graph_model *g = c->graph.get();
    // A different count rebuilds every trace with a default black pen and discards all samples,
    // since the ring's row width depends on the trace count. The same count keeps traces and data.
    if ((int)g->traces.size() != traces) {
        for (auto &tr : g->traces)
            if (tr.graph) g->plot->removeGraph(tr.graph);
        g->traces.clear();
        for (int t = 0; t < traces; t++) {
            strip_trace tr;
            tr.graph = add_trace(g);
            g->traces.push_back(tr);
        }
        g->ring.assign((size_t)g->capacity * (size_t)traces, 0.0);
        g->head = 0;
        g->count = 0;
    }
    mark_dirty(c, DIRTY_STRIP);
    return UI_OK;
}

int ui_strip_set_trace(int panel, int number, int trace, int rgb, int line_style, int plot_style,
                       int visible) {
    int err;
    control *c = graph_control(panel, number, &err, true);
    if (!c) return err;
    graph_model *g = c->graph.get();
    if (trace < 1 || trace > (int)g->traces.size()) return UI_ERR_INDEX;
    strip_trace &tr = g->traces[(size_t)trace - 1];
    tr.rgb = rgb;
    tr.line_style = line_style;
    tr.plot_style = plot_style;
    tr.visible = visible != 0;
    tr.graph->setPen(make_pen(rgb, plot_style, line_style));
    mark_dirty(c, DIRTY_STRIP | DIRTY_GRAPH); // a new pen shows also on a paused chart
    return UI_OK;
}

int ui_strip_set_trace_visible(int panel, int number, int trace, int visible) {
    int err;
    control *c = graph_control(panel, number, &err, true);
    if (!c) return err;
    graph_model *g = c->graph.get();
    if (trace < 1 || trace > (int)g->traces.size()) return UI_ERR_INDEX;
    g->traces[(size_t)trace - 1].visible = visible != 0;
    mark_dirty(c, DIRTY_STRIP);
    return UI_OK;
}

int ui_strip_set_points_per_screen(int panel, int number, int points) {
    int err;
    control *c = graph_control(panel, number, &err, true);
    if (!c) return err;
    graph_model *g = c->graph.get();
    if (points < 1 || points > 100000) return UI_ERR_ARGUMENT;
    if (points == g->points_per_screen) return UI_OK;
    // Only growth past capacity rebuilds the ring. Shrinking, or growing within capacity, just
    // shows fewer or more of the points already kept.
    if (points > g->capacity) {
        // Grow the ring, keeping the newest points in order.
        size_t n = g->traces.size();
        std::vector<double> ring((size_t)points * n, 0.0);
        // Copies the kept points oldest first into rows 0..count-1, so the new head is count,
        // wrapped by the new capacity. For example, with count 4096 and 5000 points per screen,
        // head becomes 4096.
        for (int i = 0; i < g->count; i++) {
            int src = (g->head - g->count + i + g->capacity) % g->capacity;
            std::copy_n(&g->ring[(size_t)src * n], n, &ring[(size_t)i * n]);
        }
        g->ring.swap(ring);
        g->capacity = points;
        g->head = g->count % points;
    }
    g->points_per_screen = points;
    mark_dirty(c, DIRTY_STRIP);
    return UI_OK;
}

int ui_strip_append(int panel, int number, const double *values, int count) {
    int err;
    control *c = graph_control(panel, number, &err, true);
    if (!c) return err;
    graph_model *g = c->graph.get();
    int n = (int)g->traces.size();
    // count is the total number of values, interleaved one row per point: with 3 traces, 6 values
    // are two points.
    if (!values || count < 0 || count % n != 0) return UI_ERR_ARGUMENT;
    int points = count / n;
    // When more points arrive than the ring holds, only the newest capacity of them are written.
    // With capacity 4096 and 5000 points, the first 904 are skipped.
    int skip = points > g->capacity ? points - g->capacity : 0;
    for (int i = skip; i < points; i++) {
        std::copy_n(values + (size_t)i * (size_t)n, (size_t)n, &g->ring[(size_t)g->head * (size_t)n]);
        g->head = (g->head + 1) % g->capacity;
    }
    // The stored count saturates at capacity.
    g->count = std::min(g->capacity, g->count + points - skip);
    mark_dirty(c, DIRTY_STRIP);
    return UI_OK;
}

int ui_strip_set_y_range(int panel, int number, double lo, double hi) {
    int err;
    control *c = graph_control(panel, number, &err, true);
    if (!c) return err;
    if (!(lo < hi) || !std::isfinite(lo) || !std::isfinite(hi)) return UI_ERR_ARGUMENT;
    QCPAxis *y = c->graph->plot->yAxis;
    if (y->range().lower == lo && y->range().upper == hi) return UI_OK; // axes and grid stand
    // A changed range marks DIRTY_GRAPH, so the next flush redraws axes and grid in full rather
    // than the traces alone.
    y->setRange(lo, hi);
    mark_dirty(c, DIRTY_GRAPH);
    return UI_OK;
}

int ui_strip_get_y_range(int panel, int number, double *lo, double *hi) {
    int err;
    control *c = graph_control(panel, number, &err, true);
    if (!c) return err;
    if (lo) *lo = c->graph->plot->yAxis->range().lower;
    if (hi) *hi = c->graph->plot->yAxis->range().upper;
    return UI_OK;
}

int ui_strip_get_count(int panel, int number, int *count) {
    int err;
    control *c = graph_control(panel, number, &err, true);
    if (!c) return err;
    if (!count) return UI_ERR_ARGUMENT;
    *count = c->graph->count;
    return UI_OK;
}

int ui_strip_clear(int panel, int number) {
    int err;
    control *c = graph_control(panel, number, &err, true);
    if (!c) return err;
    graph_model *g = c->graph.get();
    std::fill(g->ring.begin(), g->ring.end(), 0.0);
    // Resetting head and count empties the chart; traces, pens and ranges stay.
    g->head = 0;
    g->count = 0;
    mark_dirty(c, DIRTY_STRIP);
    return UI_OK;
}

int ui_strip_set_paused(int panel, int number, int paused) {
    int err;
    control *c = graph_control(panel, number, &err, true);
    if (!c) return err;
    // Pausing only stops push_strip from copying. ui_strip_append keeps filling the ring, so on
    // resume the chart jumps to the newest points.
    c->graph->paused = paused != 0;
    mark_dirty(c, DIRTY_STRIP);
    return UI_OK;
}

int ui_strip_get_paused(int panel, int number, int *paused) {
    int err;
    control *c = graph_control(panel, number, &err, true);
    if (!c) return err;
    if (!paused) return UI_ERR_ARGUMENT;
    *paused = c->graph->paused ? 1 : 0;
    return UI_OK;
}

int ui_strip_get_points(int panel, int number, int trace, double *out, int max, int *n) {
    int err;
    control *c = graph_control(panel, number, &err, true);
    if (!c) return err;
    graph_model *g = c->graph.get();
    int traces = (int)g->traces.size();
    if (trace < 1 || trace > traces) return UI_ERR_INDEX;
    if (!n || (max > 0 && !out)) return UI_ERR_ARGUMENT;
    // Returns the points a refresh would show, oldest first, truncated at the newest end. With 10
    // shown and max 4, the four oldest of those 10 are returned.
    int shown = std::min(std::min(g->count, g->points_per_screen), std::max(0, max));
    int total = std::min(g->count, g->points_per_screen);
    for (int i = 0; i < shown; i++) {
        int pt = (g->head - total + i + g->capacity) % g->capacity;
        out[i] = g->ring[(size_t)pt * (size_t)traces + (size_t)trace - 1];
    }
    *n = shown;
    return UI_OK;
}

// ---- canvases ----

int ui_canvas_clear(int panel, int number, int rgb) {
    int err;
    control *c = canvas_control(panel, number, &err);
    if (!c) return err;
    // clear drops the recorded operations, so a later print replays only the fill and what came
    // after it.
    static_cast<canvas_widget *>(c->body.data())->clear(rgb_color(rgb));
    return UI_OK;
}

int ui_canvas_line(int panel, int number, int x1, int y1, int x2, int y2, int rgb, int width) {
    int err;
    control *c = canvas_control(panel, number, &err);
    if (!c) return err;
    QPen pen(rgb_color(rgb));
    // Widths below 1 are raised to 1.
    pen.setWidth(std::max(1, width));
    static_cast<canvas_widget *>(c->body.data())->draw([=](QPainter &p) {
        p.setPen(pen);
        p.drawLine(x1, y1, x2, y2);
    });
    return UI_OK;
}

int ui_canvas_rect(int panel, int number, int top, int left, int width, int height, int frame_rgb,
                   int fill_rgb) {
    int err;
    control *c = canvas_control(panel, number, &err);
    if (!c) return err;
    if (width < 0 || height < 0) return UI_ERR_ARGUMENT;
    const QPen pen = frame_rgb == UI_COLOR_NONE ? QPen(Qt::NoPen) : QPen(rgb_color(frame_rgb));
    const QBrush brush = fill_rgb == UI_COLOR_NONE ? QBrush(Qt::NoBrush) : QBrush(rgb_color(fill_rgb));
    static_cast<canvas_widget *>(c->body.data())->draw([=](QPainter &p) {
        p.setPen(pen);
        p.setBrush(brush);
        // Qt draws a framed rectangle one pixel wider and taller than its size, so 1 is taken off
        // each. A width of 10 then covers 10 pixel columns from left.
        p.drawRect(left, top, std::max(0, width - 1), std::max(0, height - 1));
    });
    return UI_OK;
}

int ui_canvas_text(int panel, int number, int top, int left, const char *text, int rgb, int point_size) {
    int err;
    control *c = canvas_control(panel, number, &err);
    if (!c) return err;
    if (!text) return UI_ERR_ARGUMENT;
    auto *w = static_cast<canvas_widget *>(c->body.data());
    // Starts from the canvas widget's font; a point_size of 0 or less keeps that font's size.
    QFont f = w->font();
    if (point_size > 0) f.setPointSize(point_size);
    const QString t = QString::fromLatin1(text);
    const QColor color = rgb_color(rgb);
    w->draw([=](QPainter &p) {
        p.setFont(f);
        p.setPen(color);
        // top is the text's top edge, and adding the ascent turns it into the baseline that
        // drawText expects.
        p.drawText(left, top + QFontMetrics(f).ascent(), t);
    });
    return UI_OK;
}

} // extern "C"

namespace ui {

// Draws the control into painter at its position within panel_widget, clipped to its size. Graphs
// and stripcharts go through toPainter, so the painter's output keeps real pens. A canvas replays
// its recorded ops, each inside its own save and restore, or blits its pixmap once recording has
// overflowed. Returns false for other kinds or for a control without a widget.
bool render_control_vector(control *c, QWidget *panel_widget, QCPPainter *painter) {
    if (!c->body || !panel_widget) return false;
    QWidget *w = c->body.data();
    const QPoint at = w->mapTo(panel_widget, QPoint(0, 0));
    painter->save();
    painter->translate(at);
    painter->setClipRect(QRect(0, 0, w->width(), w->height()), Qt::IntersectClip);
    bool done = false;
    if ((c->kind == UI_KIND_GRAPH || c->kind == UI_KIND_STRIPCHART) && c->graph && c->graph->plot) {
        c->graph->plot->toPainter(painter, w->width(), w->height());
        done = true;
    } else if (c->kind == UI_KIND_CANVAS) {
        auto *cw = static_cast<canvas_widget *>(w);
        if (cw->ops_overflow) {
            painter->drawPixmap(0, 0, cw->pm);
        } else {
            for (const auto &op : cw->ops) {
                painter->save();
                op(*painter);
                painter->restore();
            }
        }
        done = true;
    }
    painter->restore();
    return done;
}

} // namespace ui
