/*
 * Internal model of the user-interface platform: panels, controls, their
 * values, and the display-write coalescing. Included only by platform/ source files;
 * this is where Qt types live.
 *
 * Every control has a model record that holds its value, list entries and
 * attributes. The program writes the model; dirty controls are pushed to
 * their widgets by one flush per screen refresh (flush_timer). User input
 * updates the model from the widget before the callback is dispatched.
 */
#ifndef KORVEX_PLATFORM_UI_INTERNAL_H
#define KORVEX_PLATFORM_UI_INTERNAL_H

#include "ui.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;
class QCustomPlot;
class QCPGraph;
class QCPLayer;
class QCPAbstractPlottable;
class QCPAbstractItem;
class QCPItemStraightLine;
class QCPPainter;

namespace ui {

struct list_entry {
    std::string label; // text shown
    int ival = 0;      // value of integer lists
    double dval = 0;   // value of real lists
    std::string sval;  // value of text lists
};

struct table_cell {
    double dval = 0;  // value of numeric cells
    std::string sval; // value of text cells
};

struct graph_plot {
    int handle = 0;                            // plot handle given to the program
    QCPAbstractPlottable *plottable = nullptr; // curves and bars (y or x-y arrays)
    QCPAbstractItem *item = nullptr;           // lines, rectangles, texts
};

struct graph_cursor {
    double x = 0, y = 0;      // position in graph coordinates
    int rgb = 0xFFFF00;       // colour
    bool enabled = true;      // the user may drag it
    bool transparent = false; // not drawn
    QCPItemStraightLine *vline = nullptr;
    QCPItemStraightLine *hline = nullptr;
};

struct strip_trace {
    int rgb = 0;
    int line_style = UI_LINE_SOLID;
    int plot_style = UI_PLOT_THIN_LINE;
    bool visible = true;
    QCPGraph *graph = nullptr;
};

struct graph_model {
    QCustomPlot *plot = nullptr;
    std::vector<graph_plot> plots;     // in creation order
    std::vector<graph_cursor> cursors; // at most 4
    int dragging = 0;                  // cursor being dragged (1..4), 0 none
    bool zoom = false;                 // interactive zoom and pan enabled
    // stripchart
    bool is_strip = false;
    std::vector<strip_trace> traces;
    std::vector<double> ring; // capacity * traces values, interleaved by point
    int capacity = 0;         // points kept per trace
    int head = 0;             // index of the next point to write
    int count = 0;            // points held (<= capacity)
    int points_per_screen = 100;
    bool paused = false;             // screen stands still, points still go into the ring
    QCPLayer *trace_layer = nullptr; // the traces' own buffered layer, above the cached axes and grid
};

struct canvas_op {
    int kind = 0; // 0 clear, 1 line, 2 rectangle, 3 text
    int a = 0, b = 0, c = 0, d = 0;
    int rgb = 0, rgb2 = UI_COLOR_NONE, size = 0;
    std::string text;
};

struct control {
    int number = 0;
    int kind = UI_KIND_NONE;
    int type = UI_TYPE_INT; // data type of the value / list entries
    std::string name;       // accessible name
    std::string label;
    ui_callback cb = nullptr;
    struct panel *owner = nullptr;

    QPointer<QWidget> body;        // the widget (null for timers)
    QPointer<QLabel> label_widget; // separate caption of fields, may be null
    int label_pos = 0;             // 0 top, 1 left, 2 right, 3 none
    int label_width = 80;

    // value
    double num = 0;   // numerics, sliders, switches, check boxes, LEDs, toggles
    std::string text; // strings, combos, passwords, messages, text boxes
    bool indicator = false;
    double min = -2147483648.0, max = 2147483647.0, increment = 1;
    int precision = 0;
    int max_length = 0;
    double on_value = 1, off_value = 0; // switches
    std::string on_text, off_text;
    int led_on = 0x00FF00, led_off = 0x404040;

    // lists
    std::vector<list_entry> entries;
    int selected = -1;

    // text box
    std::vector<std::string> lines;
    int first_visible = 0;

    // table
    int rows = 0, columns = 0;
    std::vector<table_cell> cells; // rows * columns, row-major
    std::vector<std::string> column_labels, row_labels;

    // attributes
    bool dimmed = false;
    bool visible = true;
    int color = -1, text_color = -1, label_color = -1;
    std::string tooltip;
    int top = 0, left = 0, width = 0, height = 0;

    // graph, stripchart, canvas
    std::unique_ptr<graph_model> graph;
    std::vector<canvas_op> canvas_ops; // drawn since the last clear

    // timer
    QTimer *timer = nullptr;
    double interval = 1.0;
    bool timer_enabled = true;

    // coalescing
    unsigned dirty = 0; // DIRTY_* bits
};

enum : unsigned {
    DIRTY_VALUE = 1u << 0,
    DIRTY_LIST = 1u << 1,
    DIRTY_LINES = 1u << 2,
    DIRTY_CELLS = 1u << 3,
    DIRTY_GRAPH = 1u << 4,
    DIRTY_STRIP = 1u << 5,
    DIRTY_CANVAS = 1u << 6
};

struct panel {
    int handle = 0;
    int resource = 0;
    int parent = 0; // handle, 0 for top-level windows
    std::string name;
    std::string title;
    ui_callback cb = nullptr;
    QPointer<QWidget> widget;
    QPointer<QLabel> title_strip;
    int title_color = -1;
    bool title_bar = false;
    std::map<int, std::unique_ptr<control>> controls;
    std::vector<control *> by_number; // controls indexed by number (null where none), for fast lookups
    std::vector<int> order;           // control numbers in creation order
    int active_control = 0;
};

/* Registry access. Null when the handle or number is unknown. */
panel *find_panel(int handle);
control *find_control(int panel, int number);
/* Looks up a control and checks its kind; sets *err to the failure code. */
control *lookup(int panel, int number, int *err);

/* Panel creation by the loader; add_control files a built control. */
panel *new_panel(int resource, int parent);
control *add_control(panel *p, std::unique_ptr<control> c);
void register_control_widget(control *c, QWidget *w);

/* Marks a control for the next flush and starts the flush timer. */
void mark_dirty(control *c, unsigned bits);
/* Pushes a control's model to its widget (signals blocked). */
void push_to_widget(control *c, unsigned bits);
void push_graph(control *c, unsigned bits);

/* Formats a numeric control's value as it is displayed. */
QString format_number(const control *c, double v);

/* Dispatches an event to a control's (or with c null the panel's)
 * callback, applying the poll-queue rule for commits. */
int dispatch(panel *p, control *c, int event, int data1, int data2);

/* Graph internals (ui_graph.cpp). */
struct graph_config {
    double xmin = 0, xmax = 100, ymin = 0, ymax = 100;
    std::string xname, yname;
    int cursors = 0; // 0..4
    bool grid = true;
    bool zoom = false;
    int plot_color = 0xFFFFFF; // background of the plot area
    int traces = 1;            // stripcharts
    int points_per_screen = 100;
};
void setup_graph(control *c, QWidget *parent, const graph_config &cfg);
void setup_canvas(control *c, QWidget *parent);
/* Draws a graph, stripchart or canvas control with painter as vectors (for
 * printing), at its place on panel_widget in the painter's coordinates.
 * False for other kinds. */
bool render_control_vector(control *c, QWidget *panel_widget, QCPPainter *painter);

/* Core internals (ui_core.cpp, ui_event.cpp). */
QWidget *make_panel_widget(panel *p, QWidget *parent);
void forget_dirty(panel *p);
long repaint_count();
int dispatch_depth();
/* Brackets the program's own event processing (poll, wait, process). */
void processing_enter();
void processing_leave();
void set_active_panel_internal(int handle);
int active_panel_internal();
struct queued_event {
    int kind, panel, control;
};
std::vector<queued_event> &poll_queue();
void apply_colors(control *c);
/* Turns a line edit's input into commits (Enter, or leaving it changed). */
void wire_line_edit(control *c, QLineEdit *e);
/* Makes a combo box editable and turns its input into commits. */
void wire_combo(control *c, QComboBox *cb);
/* Creates or moves the separate caption of a field. */
void place_label(control *c, QWidget *parent);

/* Application helpers. */
bool application_ready();
QString qs(const char *s);
int copy_out(const std::string &s, char *buf, int size);
QColor rgb_color(int rgb);

/* Called by the event module for every timer control tick. */
void timer_tick(control *c);

/* Registers the QSocketNotifier readiness watcher (io_watch_qt.cpp) for
 * the code below the user interface; ui_init calls it. */
void register_io_watch();

} // namespace ui

#endif
