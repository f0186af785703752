/*
 * Core of the user-interface platform: the application object, the panel and
 * callback registries, event dispatch from widgets to callbacks, the panel
 * operations, and the coalescing of display writes into one flush per screen
 * refresh.
 *
 * Controls' values live in their model records (ui_internal.h); widgets only
 * mirror them. Nothing here knows what the program does with a control.
 */
#include "ui_internal.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTimer>

#include <cmath>
#include <cstring>

namespace ui {

// ---- registries ----

static std::map<int, std::unique_ptr<panel>> panels;
static std::vector<panel *> panel_by_handle; // handles are never reused; null once discarded
static int next_panel_handle = 1;
static std::map<std::string, ui_callback> callbacks;
static int active_panel = 0;

// Handles start at 1, so 0, a negative handle, one past the end of the vector or one whose panel
// was discarded all give null; the lookup is a vector index, not a map search.
panel *find_panel(int handle) {
    return handle > 0 && handle < (int)panel_by_handle.size() ? panel_by_handle[(size_t)handle] : nullptr;
}

// Control numbers index `by_number` directly; a number never added, or one in a gap below the
// highest number added, finds a null slot and gives null.
control *find_control(int p, int number) {
    panel *pp = find_panel(p);
    if (!pp || number < 0 || number >= (int)pp->by_number.size()) return nullptr;
    return pp->by_number[(size_t)number];
}

// Same search as find_panel plus find_control, but reports in `*err` which of the two was missing:
// UI_ERR_PANEL, UI_ERR_CONTROL, or UI_OK when found; `err` must not be null.
control *lookup(int p, int number, int *err) {
    panel *pp = find_panel(p);
    if (!pp) {
        *err = UI_ERR_PANEL;
        return nullptr;
    }
    control *c = number >= 0 && number < (int)pp->by_number.size() ? pp->by_number[(size_t)number] : nullptr;
    *err = c ? UI_OK : UI_ERR_CONTROL;
    return c;
}

// The map owns the panel and the vector holds the same raw pointer for indexed lookup; both must
// be updated together. No widget is created here, so `p->widget` stays empty until
// make_panel_widget is used.
panel *new_panel(int resource, int parent) {
    auto p = std::make_unique<panel>();
    p->handle = next_panel_handle++;
    p->resource = resource;
    p->parent = parent;
    panel *raw = p.get();
    panels[raw->handle] = std::move(p);
    // The vector grows to fit the new handle with null slots; as handles only increase, each call
    // adds exactly one slot past the first.
    if ((int)panel_by_handle.size() <= raw->handle) panel_by_handle.resize((size_t)raw->handle + 1, nullptr);
    panel_by_handle[(size_t)raw->handle] = raw;
    return raw;
}

// The control's own number picks its slot; adding number 7 to an empty panel resizes `by_number`
// to 8 with slots 0 to 6 null. `order` keeps the sequence of adding, which ui_control_at walks.
control *add_control(panel *p, std::unique_ptr<control> c) {
    control *raw = c.get();
    int number = raw->number;
    p->controls[number] = std::move(c);
    if ((int)p->by_number.size() <= number) p->by_number.resize((size_t)number + 1, nullptr);
    p->by_number[(size_t)number] = raw;
    p->order.push_back(number);
    return raw;
}

bool application_ready() {
    return QApplication::instance() != nullptr;
}

// A null pointer gives an empty QString; Latin-1 maps each byte to one character, matching the
// toLatin1 conversions used on the way back.
QString qs(const char *s) {
    return s ? QString::fromLatin1(s) : QString();
}

// Copies at most size-1 bytes and always terminates: "scope" into a buffer of size 4 gives "sco",
// and size 1 gives an empty string.
int copy_out(const std::string &s, char *buf, int size) {
    if (!buf || size <= 0) return UI_ERR_ARGUMENT;
    size_t n = s.size();
    if (n > (size_t)(size - 1)) n = (size_t)(size - 1);
    std::memcpy(buf, s.data(), n);
    buf[n] = '\0';
    return UI_OK;
}

// Reads 0xRRGGBB: 0x00FF80 gives red 0, green 255, blue 128; bits above the lowest 24 are ignored.
QColor rgb_color(int rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// ---- dispatch ----

static int depth = 0; // callbacks running
// Runs before a control's or panel's callback; a nonzero return consumes the event so the callback
// is not called.
static ui_event_hook event_hook = nullptr;
// Counts nested processing_enter calls; while nonzero, dispatch treats a commit as arriving during
// program-driven processing and queues it for the poll.
static int processing = 0; // program-driven event processing under way

// Each processing_enter must be matched by one processing_leave, or later top-level dispatches
// will stop clearing the poll queue.
void processing_enter() {
    processing++;
}
void processing_leave() {
    processing--;
}

// Returns 1 when the hook consumes the event, otherwise the callback's result, or 0 when there is
// no callback or the target is gone. The handle and number are copied first because the hook may
// discard the panel or control they came from.
int dispatch(panel *p, control *c, int event, int data1, int data2) {
    if (!p) return 0;
    int panel_handle = p->handle;
    int number = c ? c->number : 0;
    if (depth == 0 && processing == 0) {
        // A top-level dispatch starts afresh: nothing that happened before it
        // is pending for the callback it starts.
        poll_queue().clear();
    } else if (event == UI_EVENT_COMMIT) {
        // The user acted while a callback ran or the program processed
        // events: the commit reaches its own callback and is also pending
        // for the poll.
        poll_queue().push_back({UI_EVENT_COMMIT, panel_handle, number});
    }
    // The callback is chosen before the hook runs: a control's own callback, or the panel's for
    // panel events where `c` is null.
    ui_callback cb = c ? c->cb : p->cb;
    if (event_hook) {
        depth++;
        int consumed = event_hook(panel_handle, number, event, data1, data2);
        depth--;
        if (consumed) return 1;
        // The hook may have discarded the panel or control.
        if (!find_panel(panel_handle) || (c && !find_control(panel_handle, number))) return 0;
    }
    if (!cb) return 0;
    // The depth count rises around the callback so any dispatch it causes, such as a nested
    // commit, is seen as nested and does not clear the poll queue.
    depth++;
    int r = cb(panel_handle, number, event, data1, data2);
    depth--;
    return r;
}

// Counts hook and callback invocations running at once, nested ones included; 0 means the program
// is idle in the event loop.
int dispatch_depth() {
    return depth;
}

// ---- widgets ----

static const char *prop_control = "korvex_control";

// The property holds the control's address as an integer; a widget never registered has no
// property and gives null.
static control *control_of(QObject *o) {
    QVariant v = o->property(prop_control);
    return v.isValid() ? reinterpret_cast<control *>(v.value<quintptr>()) : nullptr;
}

// Named keys map to UI codes; any other key gives the first character of its text, 'a' giving 97,
// and keys with no text, such as arrows, give the Qt key code unchanged.
static int key_code(QKeyEvent *e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return UI_KEY_ENTER;
    case Qt::Key_Escape:
        return UI_KEY_ESC;
    case Qt::Key_Tab:
        return UI_KEY_TAB;
    case Qt::Key_F1:
        return UI_KEY_F1;
    default:
        break;
    }
    QString t = e->text();
    return t.isEmpty() ? e->key() : t.at(0).unicode();
}

// Turns mouse and key input on control widgets into callback events.
class control_filter : public QObject {
  public:
    // Returning true stops Qt from delivering the event to the widget, so a callback's nonzero
    // result swallows the input.
    bool eventFilter(QObject *o, QEvent *e) override {
        // Every event of every control widget passes here (paints too):
        // look the control up only for the few kinds handled.
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
        case QEvent::KeyPress:
        case QEvent::FocusIn:
            break;
        default:
            return false;
        }
        control *c = control_of(o);
        // A control without an owner panel has nowhere to dispatch to, so its widget handles the
        // event itself.
        if (!c || !c->owner) return false;
        panel *p = c->owner;
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto *m = static_cast<QMouseEvent *>(e);
            if (m->button() == Qt::RightButton) {
                // Control with the right button zooms a zoomable graph out.
                if ((m->modifiers() & Qt::ControlModifier) && c->graph && c->graph->zoom) return false;
                // Mouse events pass y as data1 and x as data2, the same order the panel widget
                // uses for background clicks.
                dispatch(p, c, UI_EVENT_RIGHT_CLICK, (int)m->position().y(), (int)m->position().x());
                return true; // no context menus
            }
            if (m->button() == Qt::LeftButton) {
                // A left click the callback leaves at 0 goes on to the widget, so buttons and
                // edits still react normally.
                if (dispatch(p, c, UI_EVENT_LEFT_CLICK, (int)m->position().y(), (int)m->position().x()))
                    return true;
            }
            return passive(c);
        }
        case QEvent::MouseButtonDblClick: {
            auto *m = static_cast<QMouseEvent *>(e);
            if (m->button() == Qt::LeftButton) {
                if (dispatch(p, c, UI_EVENT_LEFT_DOUBLE_CLICK, (int)m->position().y(),
                             (int)m->position().x()))
                    return true;
            }
            // Right double clicks are swallowed too, since the press already dispatched a right
            // click.
            return passive(c) || m->button() == Qt::RightButton;
        }
        case QEvent::ContextMenu:
            return true;
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(e);
            int key = key_code(k);
            // A callback returning nonzero for a key swallows it before the combo handling below.
            if (dispatch(p, c, UI_EVENT_KEYPRESS, key, 0)) return true;
            if (key == UI_KEY_ENTER && c->kind == UI_KIND_COMBO) {
                // Enter in a combo box commits exactly what was typed.
                if (auto *cb = qobject_cast<QComboBox *>(c->body.data())) {
                    // The typed text is stored in the model before the commit, so a callback
                    // reading the control's value sees it.
                    c->text = cb->currentText().toLatin1().toStdString();
                    dispatch(p, c, UI_EVENT_COMMIT, 0, 0);
                }
                // Enter in a combo is swallowed even when no commit could be sent, so the box
                // never acts on it itself.
                return true;
            }
            return false;
        }
        case QEvent::FocusIn:
            // Returning false lets the widget take focus normally; only the active control and
            // panel are recorded.
            p->active_control = c->number;
            active_panel = top_panel_of(p);
            return false;
        default:
            return false;
        }
    }

  private:
    // Controls that do nothing with the mouse themselves; their clicks must
    // not fall through to the panel background.
    static bool passive(control *c) {
        return c->kind == UI_KIND_MESSAGE || c->kind == UI_KIND_DECORATION || c->kind == UI_KIND_LED ||
               (c->indicator &&
                (c->kind == UI_KIND_NUMERIC || c->kind == UI_KIND_STRING || c->kind == UI_KIND_SLIDER));
    }
    // Gives the handle of the panel holding the control itself, child panels included.
    static int top_panel_of(panel *p) { return p->handle; }
};

// One filter serves every control widget; it is created on first use, has no parent and lives for
// the rest of the run.
static control_filter *the_filter() {
    static control_filter *f = nullptr;
    if (!f) f = new control_filter;
    return f;
}

// Tags the widget and each child it has at this moment, so clicks on inner parts such as a combo's
// edit field reach the same control; children created later are not tagged, so call this once the
// widget is fully built.
void register_control_widget(control *c, QWidget *w) {
    w->setProperty(prop_control, QVariant::fromValue(reinterpret_cast<quintptr>(c)));
    w->installEventFilter(the_filter());
    for (QWidget *child : w->findChildren<QWidget *>()) {
        child->setProperty(prop_control, QVariant::fromValue(reinterpret_cast<quintptr>(c)));
        child->installEventFilter(the_filter());
    }
}

// The widget of a panel: background clicks and the close button go to the
// panel's callback.
class panel_widget : public QFrame {
  public:
    // The widget keeps the handle rather than a pointer, so once the panel is discarded find_panel
    // gives null and its events are dropped.
    panel_widget(int handle, QWidget *parent) : QFrame(parent), handle_(handle) {}

  protected:
    // Only clicks that no control widget swallowed arrive here.
    void mousePressEvent(QMouseEvent *m) override {
        panel *p = find_panel(handle_);
        if (p && m->button() == Qt::RightButton)
            dispatch(p, nullptr, UI_EVENT_RIGHT_CLICK, (int)m->position().y(), (int)m->position().x());
        else if (p && m->button() == Qt::LeftButton)
            dispatch(p, nullptr, UI_EVENT_LEFT_CLICK, (int)m->position().y(), (int)m->position().x());
    }
    void mouseDoubleClickEvent(QMouseEvent *m) override {
        panel *p = find_panel(handle_);
        if (p && m->button() == Qt::LeftButton)
            dispatch(p, nullptr, UI_EVENT_LEFT_DOUBLE_CLICK, (int)m->position().y(), (int)m->position().x());
    }
    void contextMenuEvent(QContextMenuEvent *e) override { e->accept(); }
    // The close is always refused so the panel stays in place; with a callback, the program
    // decides what closing means, and without one the panel is only hidden, not discarded.
    void closeEvent(QCloseEvent *e) override {
        e->ignore();
        panel *p = find_panel(handle_);
        if (!p) return;
        if (p->cb)
            dispatch(p, nullptr, UI_EVENT_CLOSE, 0, 0);
        else
            hide();
    }
    void focusInEvent(QFocusEvent *e) override {
        active_panel = handle_;
        QFrame::focusInEvent(e);
    }

  private:
    int handle_;
};

// Child panels get a raised frame to stand out from their parent; the background fill lets the
// window colour set by ui_set_panel_color paint.
QWidget *make_panel_widget(panel *p, QWidget *parent) {
    auto *w = new panel_widget(p->handle, parent);
    w->setAutoFillBackground(true);
    if (parent) w->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return w;
}

void set_active_panel_internal(int handle) {
    active_panel = handle;
}
int active_panel_internal() {
    return active_panel;
}

// ---- display coalescing ----

static std::vector<control *> dirty_list;
// Created on the first write once an application exists; it is single-shot and restarted by each
// write that finds it idle.
static QTimer *flush_timer = nullptr;
// Counts flushes that wrote at least one control; an empty flush returns early and is not counted.
static long repaints = 0;
// The screen is refreshed at most 10 times a second. While a fast link
// delivers frames, painting the displays and the stripchart is most of what
// RUN mode costs; a number that changes faster cannot be read, and the
// stripchart still moves in steps of a few pixels. A change after a quiet
// spell shows at the next pass of the event loop, so input answers at once.
static const int refresh_interval_ms = 100;
static QElapsedTimer flush_clock;    // runs from the first write
// Starting 1000 ms in the past makes the first write's wait negative, so it is flushed at the next
// pass of the event loop.
static qint64 last_flush_ms = -1000; // when the widgets were last written

// Pushes the pending writes to the widgets.
static void flush_pending() {
    if (dirty_list.empty()) return;
    last_flush_ms = flush_clock.isValid() ? flush_clock.elapsed() : 0;
    // The list is taken before pushing, so a control marked while the widgets are written is
    // queued for the next flush instead of this loop.
    std::vector<control *> list;
    list.swap(dirty_list);
    for (control *c : list) {
        // Bits are cleared before the push so a control marked again during it is added back to
        // the list.
        unsigned bits = c->dirty;
        c->dirty = 0;
        push_to_widget(c, bits);
    }
    repaints++;
    // When called early through ui_flush_displays, the pending timer is stopped unless new writes
    // came in meanwhile.
    if (flush_timer && dirty_list.empty()) flush_timer->stop(); // flushed ahead of its time
}

// A control enters the list only on its first mark since the last flush; later marks just add
// bits. The wait keeps flushes 100 ms apart: last flush at 1000 ms and a write at 1030 gives 70
// ms; a write at 1500 gives a negative wait, clamped to 0. Without an application no timer exists
// and writes wait for ui_flush_displays.
void mark_dirty(control *c, unsigned bits) {
    if (!c->dirty) dirty_list.push_back(c);
    c->dirty |= bits;
    if (!flush_timer && application_ready()) {
        flush_clock.start();
        flush_timer = new QTimer;
        flush_timer->setSingleShot(true);
        QObject::connect(flush_timer, &QTimer::timeout, [] { flush_pending(); });
    }
    if (flush_timer && !flush_timer->isActive()) {
        const qint64 wait = last_flush_ms + refresh_interval_ms - flush_clock.elapsed();
        flush_timer->start((int)std::max<qint64>(0, wait));
    }
}

// Must run before the panel's controls are destroyed, so no later flush reaches a freed control.
void forget_dirty(panel *p) {
    std::vector<control *> keep;
    for (control *c : dirty_list)
        if (c->owner != p) keep.push_back(c);
    dirty_list.swap(keep);
}

long repaint_count() {
    return repaints;
}

// Doubles use the control's precision, 3 when it is negative: 2.5 at precision 1 gives "2.5".
// Other types truncate toward zero, 3.9 giving "3" and -3.9 giving "-3"; beyond the long long
// range, or for NaN which fails both comparisons, 15 significant digits are shown.
QString format_number(const control *c, double v) {
    if (c->type == UI_TYPE_DOUBLE) return QString::number(v, 'f', c->precision < 0 ? 3 : c->precision);
    double t = std::trunc(v);
    if (t >= -9.2e18 && t <= 9.2e18) return QString::number((long long)t);
    return QString::number(v, 'g', 15);
}

// Signals are blocked while the program writes, so the widgets do not report these changes as if
// the user made them.
static void push_value(control *c) {
    QWidget *w = c->body;
    if (!w) return;
    QSignalBlocker block(w);
    switch (c->kind) {
    case UI_KIND_NUMERIC:
        if (auto *l = qobject_cast<QLabel *>(w)) {
            l->setText(format_number(c, c->num));
        } else if (auto *sb = qobject_cast<QSpinBox *>(w)) {
            // The value is clamped to the int range before the cast, then the spin box's range is
            // widened to hold it rather than letting the box clamp it.
            int v = (int)std::max(-2147483648.0, std::min(2147483647.0, std::trunc(c->num)));
            if (v < sb->minimum()) sb->setMinimum(v);
            if (v > sb->maximum()) sb->setMaximum(v);
            sb->setValue(v);
        } else if (auto *db = qobject_cast<QDoubleSpinBox *>(w)) {
            if (c->num < db->minimum()) db->setMinimum(c->num);
            if (c->num > db->maximum()) db->setMaximum(c->num);
            db->setValue(c->num);
        }
        break;
    case UI_KIND_STRING:
    case UI_KIND_PASSWORD:
        if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(QString::fromLatin1(c->text.c_str()));
        else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            // Only a changed text is written, since setText moves the cursor to the end.
            if (e->text() != QString::fromLatin1(c->text.c_str()))
                e->setText(QString::fromLatin1(c->text.c_str()));
        }
        break;
    case UI_KIND_COMBO:
        if (auto *cb = qobject_cast<QComboBox *>(w)) {
            // The edit field is its own object, and the blocker on the box does not silence it.
            QSignalBlocker b2(cb->lineEdit());
            cb->setEditText(QString::fromLatin1(c->text.c_str()));
        }
        break;
    case UI_KIND_MESSAGE:
        if (auto *l = qobject_cast<QLabel *>(w)) l->setText(QString::fromLatin1(c->text.c_str()));
        break;
    case UI_KIND_SWITCH:
    case UI_KIND_CHECKBOX:
    case UI_KIND_TOGGLE:
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            // A switch is on whenever its value differs from its off value; a checkbox or toggle
            // whenever its value is nonzero.
            bool on = c->kind == UI_KIND_SWITCH ? c->num != c->off_value : c->num != 0;
            b->setChecked(on);
            if (c->kind == UI_KIND_SWITCH && (!c->on_text.empty() || !c->off_text.empty()))
                b->setText(QString::fromLatin1((on ? c->on_text : c->off_text).c_str()));
        }
        break;
    case UI_KIND_LED:
        w->update();
        break;
    case UI_KIND_SLIDER: {
        // Double sliders work in integer steps of 10^-precision: 1.234 at precision 2 becomes 123.
        double scale = c->type == UI_TYPE_DOUBLE ? std::pow(10.0, c->precision) : 1.0;
        int v = (int)std::lround(c->num * scale);
        if (auto *s = qobject_cast<QSlider *>(w))
            s->setValue(v);
        else if (auto *b = qobject_cast<QProgressBar *>(w)) {
            // A progress bar repaints and flushes itself at once on a visible
            // change; with updates off while the value changes, it is painted
            // with the rest of its window instead.
            b->setUpdatesEnabled(false);
            // The value is clamped to the bar's range before it is set.
            b->setValue(std::max(b->minimum(), std::min(b->maximum(), v)));
            b->setUpdatesEnabled(true);
        }
        break;
    }
    case UI_KIND_RING:
    case UI_KIND_LISTBOX:
        if (auto *cb = qobject_cast<QComboBox *>(w))
            cb->setCurrentIndex(c->selected);
        else if (auto *lw = qobject_cast<QListWidget *>(w))
            lw->setCurrentRow(c->selected);
        break;
    default:
        break;
    }
}

// Rebuilds every item from the model's entries, then restores the selection or edit text.
static void push_list(control *c) {
    QWidget *w = c->body;
    if (!w) return;
    QSignalBlocker block(w);
    if (auto *cb = qobject_cast<QComboBox *>(w)) {
        // Refilling an editable box changes its edit text on the way: the
        // program's own doing, so its edit field stays silent too.
        QSignalBlocker b2(cb->lineEdit());
        QString edit = cb->isEditable() ? cb->currentText() : QString();
        cb->clear();
        for (auto &e : c->entries)
            cb->addItem(QString::fromLatin1(e.label.c_str()));
        // A combo first drops the current index, so the box shows the model's text instead of the
        // first item just added.
        if (c->kind == UI_KIND_COMBO) {
            cb->setCurrentIndex(-1);
            cb->setEditText(QString::fromLatin1(c->text.c_str()));
        } else {
            cb->setCurrentIndex(c->selected);
        }
    } else if (auto *lw = qobject_cast<QListWidget *>(w)) {
        lw->clear();
        for (auto &e : c->entries)
            lw->addItem(QString::fromLatin1(e.label.c_str()));
        lw->setCurrentRow(c->selected);
    }
}

// Lines are joined with newlines and the whole text is replaced only when it differs, then the
// view scrolls to `first_visible`.
static void push_lines(control *c) {
    auto *t = qobject_cast<QPlainTextEdit *>(c->body.data());
    if (!t) return;
    QSignalBlocker block(t);
    QString all;
    for (size_t i = 0; i < c->lines.size(); i++) {
        if (i) all += QLatin1Char('\n');
        all += QString::fromLatin1(c->lines[i].c_str());
    }
    if (t->toPlainText() != all) t->setPlainText(all);
    t->verticalScrollBar()->setValue(c->first_visible);
}

// Cells are stored row by row: with 3 columns, row 1 column 2 is cell 5. Missing items are created
// right-aligned, and only changed text is written.
static void push_cells(control *c) {
    auto *t = qobject_cast<QTableWidget *>(c->body.data());
    if (!t) return;
    QSignalBlocker block(t);
    for (int r = 0; r < c->rows; r++)
        for (int col = 0; col < c->columns; col++) {
            const table_cell &cell = c->cells[(size_t)(r * c->columns + col)];
            QString s = c->type == UI_TYPE_STRING ? QString::fromLatin1(cell.sval.c_str())
                                                  : QString::number(cell.dval, 'f', c->precision);
            QTableWidgetItem *it = t->item(r, col);
            if (!it) {
                it = new QTableWidgetItem;
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                t->setItem(r, col, it);
            }
            if (it->text() != s) it->setText(s);
        }
}

// The list is pushed before the value, so a selection applies to the refilled items rather than
// the old ones.
void push_to_widget(control *c, unsigned bits) {
    if (bits & DIRTY_LIST) push_list(c);
    if (bits & DIRTY_VALUE) push_value(c);
    if (bits & DIRTY_LINES) push_lines(c);
    if (bits & DIRTY_CELLS) push_cells(c);
    if (bits & (DIRTY_GRAPH | DIRTY_STRIP | DIRTY_CANVAS)) push_graph(c, bits);
}

} // namespace ui

using namespace ui;

extern "C" {

// Writes every pending change at once, regardless of the 100 ms spacing.
void ui_flush_displays(void) {
    flush_pending();
}

long ui_repaint_count(void) {
    return repaint_count();
}

void ui_set_event_hook(ui_event_hook hook) {
    event_hook = hook;
}

// Registering a name again replaces its function; a null function is stored as given.
int ui_register_callback(const char *name, ui_callback fn) {
    if (!name) return UI_ERR_ARGUMENT;
    callbacks[name] = fn;
    return UI_OK;
}

ui_callback ui_find_callback(const char *name) {
    if (!name) return nullptr;
    auto it = callbacks.find(name);
    return it == callbacks.end() ? nullptr : it->second;
}

// Does nothing if an application already exists. Qt keeps the argument count and array for the
// application's life, hence the statics; only the program name is passed on.
int ui_init(int argc, char **argv) {
    if (QApplication::instance()) return UI_OK;
    ui::register_io_watch();
    static int s_argc = 1;
    static char s_name[] = "korvex-scope";
    static char *s_argv[2] = {s_name, nullptr};
    if (argc > 0 && argv && argv[0]) s_argv[0] = argv[0];
    // Qt's own event dispatcher polls in less than half the time of the GLib
    // one, and the acquisition loops poll on every pass.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
    auto *app = new QApplication(s_argc, s_argv);
    // Hiding or closing every window does not end the event loop; the program decides when to
    // quit.
    app->setQuitOnLastWindowClosed(false);
    if (QStyle *style = QStyleFactory::create("Fusion")) app->setStyle(style);
    QFont f("DejaVu Sans");
    f.setPointSizeF(8.5);
    app->setFont(f);
    return UI_OK;
}

// The offscreen and minimal platforms have no real screen, so callers skip raising and activating
// windows there.
int ui_has_display(void) {
    if (!QGuiApplication::instance()) return 0;
    QString p = QGuiApplication::platformName();
    return p != "offscreen" && p != "minimal";
}

int ui_dispatch_depth(void) {
    return dispatch_depth();
}

// ---- panels ----

int ui_discard_panel(int handle) {
    // Children are collected first and discarded depth first, because each recursive call erases
    // map entries the loop would be walking.
    panel *p = find_panel(handle);
    if (!p) return UI_ERR_PANEL;
    std::vector<int> children;
    for (auto &kv : panels)
        if (kv.second->parent == handle) children.push_back(kv.first);
    for (int ch : children)
        ui_discard_panel(ch);
    // Pending writes for this panel's controls are dropped before the widgets go, so no flush
    // touches them afterwards.
    forget_dirty(p);
    if (p->widget) delete p->widget.data();
    if (active_panel == handle) active_panel = 0;
    // The slot stays null for good; as handles are never reused, a stale handle keeps failing
    // lookups.
    panel_by_handle[(size_t)handle] = nullptr;
    panels.erase(handle);
    return UI_OK;
}

int ui_display_panel(int handle) {
    panel *p = find_panel(handle);
    if (!p || !p->widget) return UI_ERR_PANEL;
    // Pending writes are flushed first so the panel's first paint shows current values.
    ui_flush_displays();
    p->widget->show();
    if (ui_has_display()) {
        p->widget->raise();
        // Only top-level windows are activated; a child panel lives inside its parent's window.
        if (!p->parent) p->widget->activateWindow();
    }
    active_panel = handle;
    return UI_OK;
}

int ui_hide_panel(int handle) {
    panel *p = find_panel(handle);
    if (!p || !p->widget) return UI_ERR_PANEL;
    p->widget->hide();
    return UI_OK;
}

int ui_panel_visible(int handle) {
    panel *p = find_panel(handle);
    if (!p || !p->widget) return UI_ERR_PANEL;
    // isHidden reflects an explicit hide or show of this widget, not whether a parent panel is
    // visible.
    return p->widget->isHidden() ? 0 : 1;
}

int ui_panel_resource(int handle) {
    panel *p = find_panel(handle);
    return p ? p->resource : UI_ERR_PANEL;
}

// The title is stored even without a widget, so ui_get_panel_title returns it either way.
int ui_set_panel_title(int handle, const char *title) {
    panel *p = find_panel(handle);
    if (!p) return UI_ERR_PANEL;
    if (!title) return UI_ERR_ARGUMENT;
    p->title = title;
    if (p->widget) p->widget->setWindowTitle(QString::fromLatin1(title));
    if (p->title_strip) p->title_strip->setText(QString::fromLatin1(title));
    return UI_OK;
}

int ui_set_panel_accessible_name(int handle, const char *name) {
    panel *p = find_panel(handle);
    if (!p) return UI_ERR_PANEL;
    if (!name) return UI_ERR_ARGUMENT;
    if (p->widget) p->widget->setAccessibleName(QString::fromLatin1(name));
    return UI_OK;
}

int ui_get_panel_accessible_name(int handle, char *buf, int size) {
    panel *p = find_panel(handle);
    if (!p || !p->widget) return UI_ERR_PANEL;
    return copy_out(p->widget->accessibleName().toLatin1().toStdString(), buf, size);
}

int ui_get_panel_title(int handle, char *buf, int size) {
    panel *p = find_panel(handle);
    if (!p) return UI_ERR_PANEL;
    return copy_out(p->title, buf, size);
}

// The colour is kept in the panel record even when there is no title strip to apply it to.
int ui_set_panel_title_color(int handle, int rgb) {
    panel *p = find_panel(handle);
    if (!p) return UI_ERR_PANEL;
    p->title_color = rgb;
    if (p->title_strip) {
        QPalette pal = p->title_strip->palette();
        pal.setColor(QPalette::WindowText, rgb_color(rgb));
        p->title_strip->setPalette(pal);
    }
    return UI_OK;
}

int ui_set_panel_color(int handle, int rgb) {
    panel *p = find_panel(handle);
    if (!p || !p->widget) return UI_ERR_PANEL;
    QPalette pal = p->widget->palette();
    pal.setColor(QPalette::Window, rgb_color(rgb));
    p->widget->setPalette(pal);
    return UI_OK;
}

int ui_set_panel_pos(int handle, int top, int left) {
    panel *p = find_panel(handle);
    if (!p || !p->widget) return UI_ERR_PANEL;
    // Arguments arrive top first, but Qt moves by x then y.
    p->widget->move(left, top);
    return UI_OK;
}

int ui_set_panel_size(int handle, int height, int width) {
    panel *p = find_panel(handle);
    if (!p || !p->widget) return UI_ERR_PANEL;
    if (height <= 0 || width <= 0) return UI_ERR_ARGUMENT;
    // A maximised window would keep its size, so it is restored before resizing.
    if (p->widget->isMaximized()) p->widget->showNormal();
    p->widget->resize(width, height);
    return UI_OK;
}

int ui_get_panel_geometry(int handle, int *top, int *left, int *width, int *height) {
    panel *p = find_panel(handle);
    if (!p || !p->widget) return UI_ERR_PANEL;
    // The position is the one ui_set_panel_pos takes (the window frame's,
    // for top-level windows), the size the panel's own area.
    QPoint pos = p->widget->pos();
    QSize size = p->widget->size();
    if (top) *top = pos.y();
    if (left) *left = pos.x();
    if (width) *width = size.width();
    if (height) *height = size.height();
    return UI_OK;
}

// Takes the bounding rectangle of every screen's available area: two 1920-wide screens side by
// side give a width of 3840.
int ui_get_screen_area(int *top, int *left, int *width, int *height) {
    if (!qApp) return UI_ERR_NO_APPLICATION;
    QRect area;
    for (QScreen *screen : QGuiApplication::screens())
        area = area.united(screen->availableGeometry());
    if (area.isEmpty()) return UI_ERR_NOT_FOUND;
    if (top) *top = area.top();
    if (left) *left = area.left();
    if (width) *width = area.width();
    if (height) *height = area.height();
    return UI_OK;
}

int ui_set_panel_maximised(int handle, int on) {
    panel *p = find_panel(handle);
    if (!p || !p->widget) return UI_ERR_PANEL;
    // Only top-level panels can be maximised; other window-state bits are kept.
    if (p->parent) return UI_ERR_KIND;
    if (on)
        p->widget->setWindowState(p->widget->windowState() | Qt::WindowMaximized);
    else
        p->widget->setWindowState(p->widget->windowState() & ~Qt::WindowMaximized);
    return UI_OK;
}

int ui_get_panel_maximised(int handle, int *on) {
    panel *p = find_panel(handle);
    if (!p || !p->widget) return UI_ERR_PANEL;
    if (!on) return UI_ERR_ARGUMENT;
    *on = (p->widget->windowState() & Qt::WindowMaximized) ? 1 : 0;
    return UI_OK;
}

// Makes a top-level panel application modal, then displays it, flushing pending writes first.
int ui_install_popup(int handle) {
    panel *p = find_panel(handle);
    if (!p || !p->widget) return UI_ERR_PANEL;
    if (p->parent) return UI_ERR_KIND;
    p->widget->setWindowModality(Qt::ApplicationModal);
    return ui_display_panel(handle);
}

// Hides the popup and drops its modality; the panel stays registered and can be shown again.
int ui_remove_popup(int handle) {
    panel *p = find_panel(handle);
    if (!p || !p->widget) return UI_ERR_PANEL;
    p->widget->hide();
    p->widget->setWindowModality(Qt::NonModal);
    return UI_OK;
}

// Only the record changes; keyboard focus does not move.
int ui_set_active_panel(int handle) {
    panel *p = find_panel(handle);
    if (!p) return UI_ERR_PANEL;
    active_panel = handle;
    return UI_OK;
}

int ui_get_active_panel(void) {
    return active_panel;
}

// ---- inspection ----

int ui_control_count(int handle) {
    // Counts the entries in `order`, the list ui_control_at walks.
    panel *p = find_panel(handle);
    return p ? (int)p->order.size() : UI_ERR_PANEL;
}

int ui_control_at(int handle, int n) {
    panel *p = find_panel(handle);
    if (!p) return UI_ERR_PANEL;
    // Valid indexes run from 0 to the count minus one.
    if (n < 0 || n >= (int)p->order.size()) return UI_ERR_INDEX;
    return p->order[(size_t)n];
}

int ui_get_accessible_name(int handle, int number, char *buf, int size) {
    int err;
    control *c = lookup(handle, number, &err);
    if (!c) return err;
    return copy_out(c->name, buf, size);
}

int ui_save_panel_image(int handle, const char *png_path) {
    panel *p = find_panel(handle);
    if (!p || !p->widget) return UI_ERR_PANEL;
    if (!png_path) return UI_ERR_ARGUMENT;
    // Pending writes are flushed and events processed so the grab shows the latest values fully
    // painted.
    ui_flush_displays();
    QCoreApplication::processEvents();
    QPixmap pm = p->widget->grab();
    return pm.save(QString::fromLocal8Bit(png_path), "PNG") ? UI_OK : UI_ERR_FILE;
}

} // extern "C"
