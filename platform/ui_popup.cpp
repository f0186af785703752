/*
 * Modal popups (message, question, file selection, list selection, x-y graph)
 * and printing a panel, with a script queue that answers them in tests and
 * a log of what was shown.
 *
 * While scripting is on no popup window is ever created, so nothing can
 * block a test; a popup without a queued answer of its kind goes to the
 * failure hook.
 */
#include "ui_internal.h"
#include "sys.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>

using namespace ui;

namespace {

// One queued test answer; it is only used by a popup whose kind equals kind. has_path tells a null
// path (cancel) from a given one, so an empty string still counts as an answer.
struct script_answer {
    int kind = 0;
    int value = 0; // question: yes 1 / no 0; list: index (-1 cancel)
    bool has_path = false;
    std::string path; // file selection, print
};

struct log_entry {
    int kind;
    std::string title, text;
};

// While true, every popup takes its result from answers instead of opening a window; the queue,
// the log and the hook below are shared by all popups in this file.
bool scripting = false;
std::deque<script_answer> answers;
// Gets one entry per popup in both modes, in the order shown; ui_script_enable empties it.
std::vector<log_entry> popup_log;
// Null means default_failure is used.
void (*failure_hook)(int, const char *, const char *) = nullptr;

void default_failure(int kind, const char *title, const char *text) {
    std::fprintf(stderr, "Popup without a scripted answer (kind %d): \"%s\" / \"%s\"\n", kind,
                 title ? title : "", text ? text : "");
    std::abort();
}

// Takes the scripted answer for a popup of this kind; false (after calling
// the failure hook) when there is none.
bool take_answer(int kind, const char *title, const char *text, script_answer *out) {
    // The popup is logged before the queue is checked, so a popup that reaches the failure hook
    // still shows up in the log.
    popup_log.push_back({kind, title ? title : "", text ? text : ""});
    // Only the front of the queue is looked at: an answer of another kind is neither skipped nor
    // removed. A message popup facing [confirm] fails and leaves the confirm answer in front.
    if (!answers.empty() && answers.front().kind == kind) {
        *out = answers.front();
        answers.pop_front();
        return true;
    }
    (failure_hook ? failure_hook : default_failure)(kind, title, text);
    return false;
}

QWidget *dialog_parent() {
    // Null when no window of the application is active; the dialogs are then top-level windows.
    return QApplication::activeWindow();
}

// "*.ini;*.txt" gives "Files (*.ini *.txt);;All files (*)"; a null or empty list gives "All files
// (*)" only.
QString filter_of(const char *type_list) {
    QStringList pats = QString::fromLatin1(type_list ? type_list : "").split(';', Qt::SkipEmptyParts);
    if (pats.isEmpty()) return "All files (*)";
    return QString("Files (%1);;All files (*)").arg(pats.join(' '));
}

// Adds the first listed extension when the name has none of the listed ones.
QString restrict_extension(const QString &path, const char *type_list) {
    QStringList pats = QString::fromLatin1(type_list ? type_list : "").split(';', Qt::SkipEmptyParts);
    // With type_list "*.ini;*.txt", "/a/b" becomes "/a/b.ini" and "/a/b.TXT" is kept because the
    // test ignores case. A "*.*" or "*" entry accepts any name.
    if (pats.isEmpty()) return path;
    for (const QString &p : pats) {
        QString ext = p.trimmed();
        if (ext.startsWith("*")) ext = ext.mid(1);
        if (ext == ".*" || ext.isEmpty()) return path;
        if (path.endsWith(ext, Qt::CaseInsensitive)) return path;
    }
    QString first = pats.first().trimmed();
    if (first.startsWith("*")) first = first.mid(1);
    return path + first;
}

// Draws a panel on a page, as large as fits: the panel's own widgets
// through the page's paint engine, graphs and canvases as vectors, so the
// page is sharp at any resolution. Buttons and switches, which act on the
// panel, are left off the page.
int render_panel_page(QPagedPaintDevice *device, ui::panel *p) {
    QWidget *w = p->widget;
    // Pending model values reach the widgets first, so the page shows what the screen shows.
    ui_flush_displays();
    std::vector<QWidget *> hidden;
    std::vector<control *> vectors;
    for (auto &entry : p->controls) {
        control *c = entry.second.get();
        // Only widgets shown now are collected, so the loop after drawing shows again exactly the
        // ones it hid.
        if (!c->body || c->body->isHidden()) continue;
        const bool button =
            c->kind == UI_KIND_COMMAND || c->kind == UI_KIND_TOGGLE || c->kind == UI_KIND_SWITCH;
        const bool vector =
            c->kind == UI_KIND_GRAPH || c->kind == UI_KIND_STRIPCHART || c->kind == UI_KIND_CANVAS;
        if (!button && !vector) continue;
        hidden.push_back(c->body);
        if (button && c->label_widget && !c->label_widget->isHidden()) hidden.push_back(c->label_widget);
        // Graph, strip chart and canvas bodies are hidden as well so that w->render does not paint
        // them as pixels; render_control_vector draws them on top afterwards.
        if (vector) vectors.push_back(c);
    }
    for (QWidget *h : hidden)
        h->hide();
    QCPPainter painter;
    bool ok = painter.begin(device);
    if (ok) {
        painter.setMode(QCPPainter::pmVectorized);
        painter.setMode(QCPPainter::pmNoCaching);
        const QRect page = painter.viewport();
        // Width and height get the same factor, the smaller one, so the panel keeps its shape. A
        // 700x1000 viewport and an 800x600 panel give min(0.875, 1.667) = 0.875. max(1, ...) keeps
        // a zero-sized widget from dividing by zero.
        const double scale = std::min(page.width() / (double)std::max(1, w->width()),
                                      page.height() / (double)std::max(1, w->height()));
        painter.scale(scale, scale);
        w->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        for (control *c : vectors)
            render_control_vector(c, w, &painter);
        ok = painter.end();
    }
    for (QWidget *h : hidden)
        h->show();
    // A failed begin() or end() gives UI_ERR_FILE; the hidden widgets are shown again in both
    // cases.
    return ok ? UI_OK : UI_ERR_FILE;
}

int render_panel_pdf(ui::panel *p, const std::string &path) {
    QFile file(QString::fromLocal8Bit(path.c_str()));
    if (!file.open(QIODevice::WriteOnly)) return UI_ERR_FILE;
    int r;
    {
        QPdfWriter writer(&file);
        // Page units of one screen pixel: fonts given in points then come out
        // at the size they have on screen. The page itself stays vectors.
        writer.setResolution(p->widget->logicalDpiX());
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        writer.setTitle(QString::fromStdString(p->title));
        writer.setCreator(QStringLiteral("KORVEX-MX4-QDX Scope"));
        r = render_panel_page(&writer, p);
    }
    file.close();
    // A write error that the painter did not report is caught through the file's error state.
    if (r == UI_OK && file.error() != QFileDevice::NoError) r = UI_ERR_FILE;
    return r;
}

} // namespace

extern "C" {

int ui_message_popup(const char *title, const char *text) {
    if (scripting) {
        script_answer a;
        take_answer(UI_POPUP_MESSAGE, title, text, &a);
        // A message always returns 0, with or without a queued answer.
        return 0;
    }
    // Without scripting the popup is logged here, because take_answer is not used.
    popup_log.push_back({UI_POPUP_MESSAGE, title ? title : "", text ? text : ""});
    QMessageBox::information(dialog_parent(), qs(title), qs(text));
    return 0;
}

int ui_confirm_popup(const char *title, const char *text) {
    if (scripting) {
        script_answer a;
        if (!take_answer(UI_POPUP_CONFIRM, title, text, &a)) return 0;
        return a.value ? 1 : 0;
    }
    popup_log.push_back({UI_POPUP_CONFIRM, title ? title : "", text ? text : ""});
    // Yes is the default button; any other way of closing the box counts as no.
    return QMessageBox::question(dialog_parent(), qs(title), qs(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes
               ? 1
               : 0;
}

int ui_file_select_popup(const char *start_dir, const char *default_spec, const char *type_list,
                         const char *title, int button, int restrict_ext, int allow_mkdir, char *path,
                         int size) {
    // The buffer is checked before anything else, so a bad buffer takes no scripted answer and
    // adds no log entry.
    if (!path || size <= 0) return UI_ERR_ARGUMENT;
    QString chosen;
    if (scripting) {
        script_answer a;
        // The log text of a file popup is start_dir. A queued null path, or no answer at all,
        // means cancelled.
        if (!take_answer(UI_POPUP_FILE, title, start_dir, &a) || !a.has_path) return UI_FILE_CANCELLED;
        chosen = QString::fromLocal8Bit(a.path.c_str());
    } else {
        popup_log.push_back({UI_POPUP_FILE, title ? title : "", start_dir ? start_dir : ""});
        QFileDialog dlg(dialog_parent(), qs(title), QString::fromLocal8Bit(start_dir ? start_dir : ""),
                        filter_of(type_list));
        dlg.setOption(QFileDialog::DontUseNativeDialog, true);
        // Without allow_mkdir the dialog is read-only, which removes its controls for making
        // folders.
        dlg.setOption(QFileDialog::ReadOnly, !allow_mkdir);
        if (button == UI_FILE_SAVE) {
            dlg.setAcceptMode(QFileDialog::AcceptSave);
            dlg.setFileMode(QFileDialog::AnyFile);
        } else if (button == UI_FILE_LOAD) {
            dlg.setAcceptMode(QFileDialog::AcceptOpen);
            dlg.setFileMode(QFileDialog::ExistingFile);
        } else {
            dlg.setAcceptMode(QFileDialog::AcceptOpen);
            dlg.setFileMode(QFileDialog::AnyFile);
            dlg.setLabelText(QFileDialog::Accept, "Select");
        }
        QString spec = qs(default_spec);
        // A spec holding '*' is a pattern and is not preselected: "report.pdf" is preselected,
        // "*.ini" is not.
        if (!spec.isEmpty() && !spec.contains('*')) dlg.selectFile(spec);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return UI_FILE_CANCELLED;
        chosen = dlg.selectedFiles().first();
    }
    if (chosen.isEmpty()) return UI_FILE_CANCELLED;
    // A relative scripted path is resolved against the current directory here.
    chosen = QFileInfo(chosen).absoluteFilePath();
    // Load selections are left as they are; save and select names can get an extension from
    // type_list.
    if (restrict_ext && button != UI_FILE_LOAD) chosen = restrict_extension(chosen, type_list);
    QByteArray bytes = chosen.toLocal8Bit();
    // size must exceed the byte length: a 10-byte path needs size 11 or more, else UI_ERR_ARGUMENT
    // and nothing is copied.
    if (bytes.size() >= size) return UI_ERR_ARGUMENT; // a path that does not fit is never cut short
    copy_out(bytes.toStdString(), path, size);
    // Existence is tested after the extension was added, so it is the returned name that is
    // tested.
    return QFileInfo::exists(chosen) ? UI_FILE_EXISTING : UI_FILE_NEW;
}

int ui_list_select_popup(const char *title, const char *message, const char *const *labels, int count,
                         int *index) {
    // labels may be null only when count is 0.
    if (!index || count < 0 || (count > 0 && !labels)) return UI_ERR_ARGUMENT;
    if (scripting) {
        script_answer a;
        // A queued -1 or an index outside 0..count-1 counts as cancel: 0 is returned and *index is
        // left unchanged.
        if (!take_answer(UI_POPUP_LIST, title, message, &a) || a.value < 0 || a.value >= count) return 0;
        *index = a.value;
        return 1;
    }
    popup_log.push_back({UI_POPUP_LIST, title ? title : "", message ? message : ""});
    QStringList items;
    for (int i = 0; i < count; i++)
        items << qs(labels[i]);
    bool ok = false;
    // The list is not editable and starts on the first label.
    QString item = QInputDialog::getItem(dialog_parent(), qs(title), qs(message), items, 0, false, &ok);
    if (!ok) return 0;
    // indexOf finds the first equal label, so picking a duplicate label gives the index of its
    // first copy.
    int i = (int)items.indexOf(item);
    if (i < 0) return 0;
    *index = i;
    return 1;
}

int ui_xy_graph_popup(const char *title, const void *x, const void *y, int n, int x_type, int y_type) {
    if (!x || !y || n < 0) return UI_ERR_ARGUMENT;
    if (scripting) {
        script_answer a;
        take_answer(UI_POPUP_XY_GRAPH, title, "", &a);
        return 0;
    }
    popup_log.push_back({UI_POPUP_XY_GRAPH, title ? title : "", ""});
    // Each array is read as the element type given; any type value not listed is read as double.
    auto value = [](const void *d, int type, int i) -> double {
        switch (type) {
        case UI_DATA_I16:
            return static_cast<const int16_t *>(d)[i];
        case UI_DATA_U16:
            return static_cast<const uint16_t *>(d)[i];
        case UI_DATA_I32:
            return static_cast<const int32_t *>(d)[i];
        default:
            return static_cast<const double *>(d)[i];
        }
    };
    QDialog dlg(dialog_parent());
    dlg.setWindowTitle(qs(title));
    auto *layout = new QVBoxLayout(&dlg);
    auto *plot = new QCustomPlot(&dlg);
    QVector<double> keys(n), values(n);
    for (int i = 0; i < n; i++) {
        keys[i] = value(x, x_type, i);
        values[i] = value(y, y_type, i);
    }
    QCPGraph *g = plot->addGraph();
    g->setData(keys, values);
    g->setPen(QPen(Qt::blue));
    plot->rescaleAxes();
    plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    plot->setMinimumSize(560, 360);
    layout->addWidget(plot);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout->addWidget(buttons);
    // Blocks until the user closes the window; the plot, layout and buttons belong to dlg and go
    // with it.
    dlg.exec();
    return 0;
}

namespace {
// A QPointer turns null once its window is deleted; the destroyed connection below also removes
// the entry.
std::map<int, QPointer<QWidget>> charts; // open chart windows by id
int next_chart = 1;

QCustomPlot *chart_plot(int id) {
    auto it = charts.find(id);
    // Null for an unknown id and for a window that is already gone.
    if (it == charts.end() || !it->second) return nullptr;
    return it->second->findChild<QCustomPlot *>();
}
} // namespace

int ui_chart_window(const char *title, const char *x_label, const ui_chart_series *series, int count) {
    if (!series || count < 1 || count > 2) return UI_ERR_ARGUMENT;
    for (int i = 0; i < count; i++)
        if (series[i].n < 0 || (series[i].n > 0 && (!series[i].x || !series[i].y))) return UI_ERR_ARGUMENT;
    std::string labels;
    for (int i = 0; i < count; i++)
        labels += (i ? "\n" : "") + std::string(series[i].label ? series[i].label : "");
    // Logged, but no scripted answer is taken, so a chart needs no queue entry.
    popup_log.push_back({UI_POPUP_CHART, title ? title : "", labels});

    auto *win = new QWidget(nullptr, Qt::Window);
    // Closing the window deletes it, and its destroyed signal then removes the id from charts.
    win->setAttribute(Qt::WA_DeleteOnClose);
    win->setWindowTitle(qs(title));
    auto *layout = new QVBoxLayout(win);
    auto *plot = new QCustomPlot(win);
    const QColor colours[2] = {Qt::blue, QColor(0, 128, 0)};
    // Series i goes on axes[i]; the right axis is shown only when a second series exists.
    QCPAxis *axes[2] = {plot->yAxis, plot->yAxis2};
    for (int i = 0; i < count; i++) {
        QVector<double> keys(series[i].n), values(series[i].n);
        for (int k = 0; k < series[i].n; k++) {
            keys[k] = series[i].x[k];
            values[k] = series[i].y[k];
        }
        QCPGraph *g = plot->addGraph(plot->xAxis, axes[i]);
        g->setData(keys, values, true);
        g->setPen(QPen(colours[i]));
        g->setName(qs(series[i].label));
        axes[i]->setLabel(qs(series[i].label));
        axes[i]->setLabelColor(colours[i]);
        axes[i]->setVisible(true);
        g->rescaleAxes();
    }
    plot->xAxis->setLabel(qs(x_label));
    plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    QList<QCPAxis *> moved = {plot->xAxis, plot->yAxis};
    if (count > 1) moved << plot->yAxis2;
    // With one series the right axis does not take part in dragging and zooming.
    plot->axisRect()->setRangeDragAxes(moved);
    plot->axisRect()->setRangeZoomAxes(moved);
    QObject::connect(plot, &QCustomPlot::mouseDoubleClick, plot, [plot](QMouseEvent *) {
        for (int i = 0; i < plot->graphCount(); i++)
            plot->graph(i)->rescaleAxes();
        plot->replot();
    });
    plot->setMinimumSize(640, 400);
    layout->addWidget(plot);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, win);
    QObject::connect(buttons, &QDialogButtonBox::rejected, win, &QWidget::close);
    layout->addWidget(buttons);
    // Ids start at 1 and only go up, so an id is not given twice while the program runs.
    int id = next_chart++;
    charts[id] = win;
    QObject::connect(win, &QObject::destroyed, [id] { charts.erase(id); });
    win->show();
    return id;
}

int ui_chart_close(int id) {
    auto it = charts.find(id);
    if (it == charts.end()) return UI_ERR_ARGUMENT;
    QPointer<QWidget> w = it->second;
    // The entry is removed before the delete, so the destroyed handler finds nothing left to
    // erase.
    charts.erase(it);
    if (w) delete w.data();
    return UI_OK;
}

int ui_chart_close_all(void) {
    std::vector<int> ids;
    // The ids are copied first because ui_chart_close removes entries from charts.
    for (const auto &c : charts)
        ids.push_back(c.first);
    for (int id : ids)
        ui_chart_close(id);
    return (int)ids.size();
}

int ui_chart_ranges(int id, double *x_lo, double *x_hi, double *y1_lo, double *y1_hi, double *y2_lo,
                    double *y2_hi) {
    QCustomPlot *plot = chart_plot(id);
    if (!plot) return UI_ERR_ARGUMENT;
    // The right axis range is reported even when the chart has a single series.
    const QCPRange ranges[3] = {plot->xAxis->range(), plot->yAxis->range(), plot->yAxis2->range()};
    double *out[6] = {x_lo, x_hi, y1_lo, y1_hi, y2_lo, y2_hi};
    for (int i = 0; i < 3; i++) {
        if (out[2 * i]) *out[2 * i] = ranges[i].lower;
        if (out[2 * i + 1]) *out[2 * i + 1] = ranges[i].upper;
    }
    return UI_OK;
}

int ui_print_panel(int panel, const char *pdf_path) {
    ui::panel *p = find_panel(panel);
    if (!p || !p->widget) return UI_ERR_PANEL;
    std::string target = pdf_path ? pdf_path : "";
    if (scripting) {
        script_answer a;
        char title[64];
        std::snprintf(title, sizeof title, "Print panel %d", p->resource);
        // A pdf_path given by the caller wins over the scripted path; no answer or a null scripted
        // path means cancelled (1).
        if (!take_answer(UI_POPUP_PRINT, title, pdf_path ? pdf_path : "", &a) || !a.has_path) return 1;
        if (target.empty()) target = a.path;
    }
    // While scripting this is reached only when both pdf_path and the scripted path are empty; the
    // file popup then takes a queued file answer of its own.
    if (target.empty() && QPrinterInfo::availablePrinters().isEmpty()) {
        // No printer: print into a PDF file the user names.
        char path[SYS_MAX_PATH];
        int r = ui_file_select_popup("", "report.pdf", "*.pdf", "Print to PDF file", UI_FILE_SAVE, 1, 1, path,
                                     (int)sizeof path);
        // A negative error is passed on; a cancelled file popup (0) becomes 1.
        if (r <= 0) return r < 0 ? r : 1;
        target = path;
    }
    if (!target.empty()) return render_panel_pdf(p, target);
    QPrinter printer(QPrinter::ScreenResolution); // units as in the PDF; the drawing stays vectors
    printer.setDocName(QString::fromStdString(p->title));
    QPrintDialog dialog(&printer, dialog_parent());
    // A cancelled print dialog returns 1.
    if (dialog.exec() != QDialog::Accepted) return 1;
    return render_panel_page(&printer, p);
}

int ui_save_panel_pdf(int panel, const char *pdf_path) {
    ui::panel *p = find_panel(panel);
    if (!p || !p->widget) return UI_ERR_PANEL;
    // A null or empty path is rejected before any file is touched.
    if (!pdf_path || !*pdf_path) return UI_ERR_ARGUMENT;
    return render_panel_pdf(p, pdf_path);
}

// ---- scripting ----

void ui_script_enable(int on) {
    // Turning scripting off empties the queue and the log too, not only turning it on.
    scripting = on != 0;
    answers.clear();
    popup_log.clear();
}

void ui_script_message(void) {
    answers.push_back({UI_POPUP_MESSAGE, 0, false, ""});
}
void ui_script_confirm(int yes) {
    answers.push_back({UI_POPUP_CONFIRM, yes ? 1 : 0, false, ""});
}
void ui_script_file(const char *path) {
    // A null path is queued as a cancel; print answers below work the same way.
    answers.push_back({UI_POPUP_FILE, 0, path != nullptr, path ? path : ""});
}
void ui_script_list(int index) {
    answers.push_back({UI_POPUP_LIST, index, false, ""});
}
void ui_script_xy_graph(void) {
    answers.push_back({UI_POPUP_XY_GRAPH, 0, false, ""});
}
void ui_script_print(const char *pdf_path) {
    answers.push_back({UI_POPUP_PRINT, 0, pdf_path != nullptr, pdf_path ? pdf_path : ""});
}

int ui_script_pending(void) {
    return (int)answers.size();
}

void ui_script_set_failure_hook(void (*hook)(int kind, const char *title, const char *text)) {
    failure_hook = hook;
}

int ui_popup_log_count(void) {
    return (int)popup_log.size();
}

int ui_popup_log_entry(int n, int *kind, char *title, int title_size, char *text, int text_size) {
    // Only the pointers that are not null are filled; the results of copy_out are not passed on.
    if (n < 0 || n >= (int)popup_log.size()) return UI_ERR_INDEX;
    const log_entry &e = popup_log[(size_t)n];
    if (kind) *kind = e.kind;
    if (title) copy_out(e.title, title, title_size);
    if (text) copy_out(e.text, text, text_size);
    return UI_OK;
}

} // extern "C"
