/*
 * Loader of the user-interface resource file ("UserIF.uir"): reads it with
 * the settings-file reader (once per path), builds a panel with its controls
 * by resource number, creates the widgets and wires user input to the
 * control models and callbacks.
 *
 * The file format is described in data/UserIF-format.md: a section
 * "Panel <n>" per panel and "Panel <n> Control <m>" per control. Anything
 * that does not parse fails the load with UI_ERR_RESOURCE; nothing is shown
 * half-built.
 */
#include "ui_internal.h"

#include "support/inifile.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGlyphRun>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRawFont>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace ui {

// A round indicator lamp.
class led_widget : public QWidget {
  public:
    explicit led_widget(control *c, QWidget *parent) : QWidget(parent), c_(c) {}

  protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        int d = std::min(width(), height()) - 2;
        QRectF r((width() - d) / 2.0, (height() - d) / 2.0, d, d);
        QColor on = rgb_color(c_->led_on), off = rgb_color(c_->led_off);
        QColor fill = c_->num != 0 ? on : off;
        if (c_->dimmed) fill = fill.darker(150);
        QRadialGradient g(r.center() - QPointF(d / 5.0, d / 5.0), d / 1.5);
        g.setColorAt(0, fill.lighter(170));
        g.setColorAt(1, fill);
        p.setBrush(g);
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.drawEllipse(r);
    }

  private:
    control *c_;
};

// A read-only bar (progress and activity displays), painted flat: a frame,
// the field and the filled part. The style's bar, with its gradients and
// rounded chunk, took as long to paint as all the numeric displays of a
// refresh, and the activity display changes with every frame in RUN mode.
class flat_bar : public QProgressBar {
  public:
    explicit flat_bar(QWidget *parent) : QProgressBar(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent); // paints every pixel itself
    }

  protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        const QPalette &pal = palette();
        const QRect r = rect();
        p.fillRect(r, pal.color(QPalette::Base));
        p.setPen(pal.color(QPalette::Mid));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        const double span = double(maximum()) - minimum();
        if (!(span > 0)) return;
        const double share = std::max(0.0, std::min(1.0, (double(value()) - minimum()) / span));
        const QRect field = r.adjusted(2, 2, -2, -2);
        QRect fill = field;
        if (orientation() == Qt::Horizontal) {
            const int w = (int)std::lround(field.width() * share);
            fill.setWidth(w);
            if (invertedAppearance() != (layoutDirection() == Qt::RightToLeft)) fill.moveRight(field.right());
        } else {
            const int h = (int)std::lround(field.height() * share);
            fill.setHeight(h);
            if (!invertedAppearance()) fill.moveBottom(field.bottom()); // fills from the bottom up
        }
        if (!fill.isEmpty()) p.fillRect(fill, pal.color(QPalette::Highlight));
    }
};

// ---- reading the resource ----

// Parsed resource files by path, kept while the file on disk stays the same
// (same size and modification time); a removed or changed file is read
// again, so a damaged file fails the load instead of an old copy serving.
struct cached_resource {
    ini_doc *doc = nullptr;
    QDateTime modified;
    qint64 size = -1;
};
// Owns the parsed files: they are freed with the cache when the program
// ends, so a leak check at exit finds nothing of ours.
struct resource_cache_map : std::map<std::string, cached_resource> {
    resource_cache_map() = default;
    resource_cache_map(const resource_cache_map &) = delete;
    resource_cache_map &operator=(const resource_cache_map &) = delete;
    ~resource_cache_map() {
        for (auto &entry : *this)
            ini_dispose(entry.second.doc);
    }
};
static resource_cache_map resource_cache;

static ini_doc *resource_doc(const char *path) {
    QFileInfo info(QString::fromLocal8Bit(path));
    auto it = resource_cache.find(path);
    if (it != resource_cache.end()) {
        if (info.exists() && info.lastModified() == it->second.modified && info.size() == it->second.size)
            return it->second.doc;
        ini_dispose(it->second.doc);
        resource_cache.erase(it);
    }
    if (!info.exists()) return nullptr;
    ini_doc *doc = ini_new(0);
    if (!doc) return nullptr;
    if (ini_read_from_file(doc, path) < 0) {
        ini_dispose(doc);
        return nullptr;
    }
    resource_cache[path] = {doc, info.lastModified(), info.size()};
    return doc;
}

// Reads keys of one section; remembers whether any present value was bad.
struct section_reader {
    ini_doc *doc;
    std::string sec;
    bool bad = false;

    std::string str(const char *tag, const char *def = "") {
        int n = ini_get_string_length(doc, sec.c_str(), tag);
        if (n <= 0 && !has(tag)) return def;
        std::vector<char> buf((size_t)n + 1);
        if (ini_get_string(doc, sec.c_str(), tag, buf.data(), n + 1) < 0) bad = true;
        return std::string(buf.data());
    }
    bool has(const char *tag) {
        char tmp[2];
        return ini_get_string(doc, sec.c_str(), tag, tmp, sizeof tmp) > 0;
    }
    int integer(const char *tag, int def) {
        int v = def;
        if (ini_get_int(doc, sec.c_str(), tag, &v) < 0) bad = true;
        return v;
    }
    double real(const char *tag, double def) {
        double v = def;
        if (ini_get_double(doc, sec.c_str(), tag, &v) < 0) bad = true;
        return v;
    }
    bool boolean(const char *tag, bool def) {
        int v = def ? 1 : 0;
        if (ini_get_bool(doc, sec.c_str(), tag, &v) < 0) bad = true;
        return v != 0;
    }
    // Colours are written as six hexadecimal digits ("0080FF", "#0080FF").
    int color(const char *tag, int def) {
        if (!has(tag)) return def;
        std::string s = str(tag);
        const char *p = s.c_str();
        if (*p == '#') p++;
        if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
        char *end = nullptr;
        long v = std::strtol(p, &end, 16);
        if (!*p || *end || v < 0 || v > 0xFFFFFF) {
            bad = true;
            return def;
        }
        return (int)v;
    }
};

static int kind_from_name(const std::string &k) {
    static const std::pair<const char *, int> kinds[] = {
        {"numeric", UI_KIND_NUMERIC},       {"string", UI_KIND_STRING},
        {"textbox", UI_KIND_TEXTBOX},       {"ring", UI_KIND_RING},
        {"listbox", UI_KIND_LISTBOX},       {"combo", UI_KIND_COMBO},
        {"table", UI_KIND_TABLE},           {"switch", UI_KIND_SWITCH},
        {"checkbox", UI_KIND_CHECKBOX},     {"led", UI_KIND_LED},
        {"command", UI_KIND_COMMAND},       {"toggle", UI_KIND_TOGGLE},
        {"password", UI_KIND_PASSWORD},     {"message", UI_KIND_MESSAGE},
        {"decoration", UI_KIND_DECORATION}, {"graph", UI_KIND_GRAPH},
        {"stripchart", UI_KIND_STRIPCHART}, {"canvas", UI_KIND_CANVAS},
        {"timer", UI_KIND_TIMER},           {"slider", UI_KIND_SLIDER}};
    std::string l;
    for (char ch : k)
        l += (char)std::tolower((unsigned char)ch);
    for (auto &p : kinds)
        if (l == p.first) return p.second;
    return UI_KIND_NONE;
}

static int type_from_name(const std::string &t, int def, bool *bad) {
    std::string l;
    for (char ch : t)
        l += (char)std::tolower((unsigned char)ch);
    if (l.empty()) return def;
    if (l == "int") return UI_TYPE_INT;
    if (l == "double") return UI_TYPE_DOUBLE;
    if (l == "string") return UI_TYPE_STRING;
    *bad = true;
    return def;
}

// Parses "Panel <p> Control <c>" (any case); returns false for other names.
static bool parse_control_section(const char *name, int *res, int *num) {
    char low[96];
    size_t n = std::strlen(name);
    if (n >= sizeof low) return false;
    for (size_t i = 0; i <= n; i++)
        low[i] = (char)std::tolower((unsigned char)name[i]);
    int used = 0;
    if (std::sscanf(low, " panel %d control %d %n", res, num, &used) != 2) return false;
    return low[used] == '\0';
}

// ---- widgets ----

void apply_colors(control *c) {
    QWidget *w = c->body;
    if (!w) return;
    QPalette pal = w->palette();
    if (c->color >= 0) {
        QColor col = rgb_color(c->color);
        pal.setColor(QPalette::Button, col);
        pal.setColor(QPalette::Base, col);
        pal.setColor(QPalette::Window, col);
        w->setAutoFillBackground(c->kind != UI_KIND_COMMAND && c->kind != UI_KIND_TOGGLE);
    }
    if (c->text_color >= 0) {
        QColor col = rgb_color(c->text_color);
        pal.setColor(QPalette::ButtonText, col);
        pal.setColor(QPalette::WindowText, col);
        pal.setColor(QPalette::Text, col);
    }
    w->setPalette(pal);
    if (c->label_widget && c->label_color >= 0) {
        QPalette lp = c->label_widget->palette();
        lp.setColor(QPalette::WindowText, rgb_color(c->label_color));
        c->label_widget->setPalette(lp);
    }
}

void place_label(control *c, QWidget *parent) {
    bool separate = c->kind == UI_KIND_NUMERIC || c->kind == UI_KIND_STRING || c->kind == UI_KIND_TEXTBOX ||
                    c->kind == UI_KIND_RING || c->kind == UI_KIND_LISTBOX || c->kind == UI_KIND_COMBO ||
                    c->kind == UI_KIND_TABLE || c->kind == UI_KIND_PASSWORD || c->kind == UI_KIND_SLIDER ||
                    c->kind == UI_KIND_LED || c->kind == UI_KIND_GRAPH || c->kind == UI_KIND_STRIPCHART;
    if (!separate || c->label.empty() || c->label_pos == 3) return;
    QLabel *l = c->label_widget;
    if (!l) {
        l = new QLabel(parent);
        l->show();
    }
    l->setText(QString::fromLatin1(c->label.c_str()));
    if (c->body) l->setBuddy(c->body); // screen readers name the field by its caption
    switch (c->label_pos) {
    case 1: // left
        l->setGeometry(c->left - c->label_width - 4, c->top, c->label_width, c->height);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case 2: // right
        l->setGeometry(c->left + c->width + 4, c->top, c->label_width, c->height);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        break;
    default: // top
        l->setGeometry(c->left, c->top - 15, std::max(c->width, 40), 14);
        l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        break;
    }
    c->label_widget = l;
}

static Qt::Alignment alignment(const std::string &a, Qt::Alignment def) {
    std::string l;
    for (char ch : a)
        l += (char)std::tolower((unsigned char)ch);
    if (l == "left") return Qt::AlignLeft | Qt::AlignVCenter;
    if (l == "center" || l == "centre") return Qt::AlignCenter;
    if (l == "right") return Qt::AlignRight | Qt::AlignVCenter;
    return def;
}

// A read-only display (numbers and texts the program writes). Its own
// accessible interface reports the caption as the name and what it shows as
// the value, and offers what it shows through the text interface (and, for
// numbers, the value interface) too: the Linux accessibility bridge reads a
// read-only field's content only from those.
//
// It paints itself: flat, with a one-pixel outline, and a line of plain text
// straight from the font's glyphs and advances. In RUN mode a dozen of these
// change with every refresh, and the label's own painting
// (background, styled frame, a full text layout with shaping) was most of
// what a refresh cost. Text that needs more than glyph by glyph placement
// (several lines, tabs, scripts that need shaping, characters the font
// lacks) goes through the style's text drawing, as the label's own would.
// What the program writes is shown as plain text, never as markup.
class display_label : public QLabel {
  public:
    display_label(QWidget *parent, bool number) : QLabel(parent), numeric(number) {
        setAttribute(Qt::WA_OpaquePaintEvent); // paints every pixel itself
        setTextFormat(Qt::PlainText);
    }
    const bool numeric; // shows a number: also offers the value interface

  protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        const QPalette &pal = palette();
        const QColor field = pal.color(QPalette::Window);
        if (field != outline_of) {
            // The outline Fusion draws around a styled panel.
            outline_of = field;
            outline = field.darker(140).lighter(108);
        }
        // Filled spans: a stroked rectangle costs as much as the text.
        const QRect r = rect();
        p.fillRect(r.adjusted(1, 1, -1, -1), field);
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), outline);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), outline);
        p.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), outline);
        p.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), outline);
        const QString t = text();
        if (t.isEmpty()) return;
        if (!metrics_ready) {
            raw = QRawFont::fromFont(font());
            const QFontMetricsF fm(font());
            ascent = fm.ascent();
            line_height = fm.height();
            x_indent = QFontMetrics(font()).horizontalAdvance(QLatin1Char('x')) / 2;
            metrics_ready = true;
        }
        const Qt::Alignment a = QStyle::visualAlignment(layoutDirection(), alignment());
        const QRectF box = text_box(a);
        QList<quint32> glyphs;
        if (one_plain_line(t)) glyphs = raw.glyphIndexesForString(t);
        if (glyphs.isEmpty() || glyphs.size() != t.size() || glyphs.contains(0u)) {
            const int flags = int(a) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
            style()->drawItemText(&p, box.toRect(), flags, pal, isEnabled(), t, foregroundRole());
            return;
        }
        QList<QPointF> at = raw.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
        qreal width = 0;
        for (QPointF &advance : at) {
            const qreal step = advance.x();
            advance = QPointF(width, 0);
            width += step;
        }
        qreal x = box.left(), y = box.top();
        if (a & Qt::AlignRight)
            x = box.right() - width;
        else if (a & Qt::AlignHCenter)
            x = box.left() + (box.width() - width) / 2;
        if (a & Qt::AlignBottom)
            y = box.bottom() - line_height;
        else if (a & Qt::AlignVCenter)
            y = box.top() + (box.height() - line_height) / 2;
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(at);
        p.setPen(pal.color(foregroundRole()));
        p.drawGlyphRun(QPointF(x, y + ascent), run);
    }

    void changeEvent(QEvent *e) override {
        if (e->type() == QEvent::FontChange) metrics_ready = false;
        QLabel::changeEvent(e);
    }

  private:
    // Whether t is one line whose characters sit side by side without
    // shaping (Latin script).
    static bool one_plain_line(const QString &t) {
        for (QChar ch : t) {
            const char16_t u = ch.unicode();
            if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u >= 0x300) return false;
        }
        return true;
    }

    // Where the text goes, as the label places it: the contents less the
    // margin, indented from the side it is aligned to (a) by half an x.
    QRectF text_box(Qt::Alignment a) const {
        QRectF r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        const qreal m = indent() >= 0 ? indent() : x_indent - margin();
        if (m > 0) {
            if (a & Qt::AlignLeft) r.setLeft(r.left() + m);
            if (a & Qt::AlignRight) r.setRight(r.right() - m);
            if (a & Qt::AlignTop) r.setTop(r.top() + m);
            if (a & Qt::AlignBottom) r.setBottom(r.bottom() - m);
        }
        return r;
    }

    QColor outline_of, outline; // the field colour the outline was made for, and the outline
    QRawFont raw;
    bool metrics_ready = false;
    qreal ascent = 0, line_height = 0;
    int x_indent = 0;
};

class display_accessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleValueInterface {
  public:
    explicit display_accessible(display_label *w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return shown();
        return QAccessibleWidget::text(t);
    }
    void *interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface *>(this);
        if (t == QAccessible::ValueInterface && static_cast<display_label *>(widget())->numeric)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // Text interface: the shown text, read-only, nothing selectable.
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        const QString s = shown();
        start = std::max(0, std::min(start, (int)s.size()));
        end = end < 0 ? (int)s.size() : std::max(start, std::min(end, (int)s.size()));
        return s.mid(start, end - start);
    }
    int characterCount() const override { return (int)shown().size(); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *start, int *end) const override {
        *start = *end = offset;
        return QString();
    }

    // Value interface: the shown number (none while the display is empty or
    // shows something else); read-only.
    QVariant currentValue() const override {
        bool ok = false;
        const double v = shown().trimmed().toDouble(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return QVariant(); }
    QVariant minimumValue() const override { return QVariant(); }
    QVariant minimumStepSize() const override { return QVariant(); }

  private:
    QString shown() const { return static_cast<QLabel *>(widget())->text(); }
};

static QAccessibleInterface *display_accessible_factory(const QString &, QObject *o) {
    if (auto *d = dynamic_cast<display_label *>(o)) return new display_accessible(d);
    return nullptr;
}

static QLabel *make_display(QWidget *parent, Qt::Alignment align, bool numeric = false) {
    static bool factory_installed = false;
    if (!factory_installed) {
        QAccessible::installFactory(display_accessible_factory);
        factory_installed = true;
    }
    auto *l = new display_label(parent, numeric);
    l->setAlignment(align);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, QColor(0xF6, 0xF6, 0xF2));
    l->setPalette(pal);
    l->setContentsMargins(3, 0, 3, 0);
    return l;
}

// Commits a user change: the model is already updated by the caller.
static void commit(control *c, int d1 = 0, int d2 = 0) {
    dispatch(c->owner, c, UI_EVENT_COMMIT, d1, d2);
}

// A change of a field's text that did not come from the keyboard nor from
// the program (the program's own writes block the signals) comes from an
// assistive technology setting the field's text: it is committed as a
// typed and confirmed entry would be. A keyboard edit is followed at once by
// textEdited, which cancels the pending commit; Enter or leaving the field
// commits those as before.
static void commit_changes_from_elsewhere(control *c, QLineEdit *e) {
    auto pending = std::make_shared<bool>(false);
    QObject::connect(e, &QLineEdit::textChanged, [pending, c, e] {
        *pending = true;
        QMetaObject::invokeMethod(
            e,
            [pending, c, e] {
                if (!*pending) return;
                *pending = false;
                std::string t = e->text().toLatin1().toStdString();
                if (t == c->text) return;
                c->text = t;
                commit(c);
            },
            Qt::QueuedConnection);
    });
    QObject::connect(e, &QLineEdit::textEdited, [pending] { *pending = false; });
}

void wire_line_edit(control *c, QLineEdit *e) {
    commit_changes_from_elsewhere(c, e);
    // Enter commits what was typed; leaving the field commits it when it changed.
    QObject::connect(e, &QLineEdit::returnPressed, [c, e] {
        c->text = e->text().toLatin1().toStdString();
        commit(c);
    });
    QObject::connect(e, &QLineEdit::editingFinished, [c, e] {
        if (e->hasFocus()) return; // Enter: committed above
        std::string t = e->text().toLatin1().toStdString();
        if (t == c->text) return;
        c->text = t;
        commit(c);
    });
}

void wire_combo(control *c, QComboBox *cb) {
    cb->setEditable(true);
    cb->setInsertPolicy(QComboBox::NoInsert);
    // No inline completion: its popup would take the Enter key, and the typed
    // text would never be committed.
    cb->setCompleter(nullptr);
    if (c->max_length > 0) cb->lineEdit()->setMaxLength(c->max_length);
    commit_changes_from_elsewhere(c, cb->lineEdit());
    // Enter is taken by the event filter, which commits the typed text (the
    // combo box's own Enter handling would also "activate" a matching entry
    // and commit twice); leaving the field commits it when it changed.
    QObject::connect(cb->lineEdit(), &QLineEdit::editingFinished, [c, cb] {
        if (cb->lineEdit()->hasFocus()) return;
        std::string t = cb->currentText().toLatin1().toStdString();
        if (t == c->text) return;
        c->text = t;
        commit(c);
    });
    QObject::connect(cb, QOverload<int>::of(&QComboBox::activated), [c](int i) {
        if (i < 0 || i >= (int)c->entries.size()) return;
        c->selected = i;
        c->text = c->entries[(size_t)i].label;
        commit(c);
    });
}

// ---- one widget per control kind ----

static QWidget *make_numeric(control *c, QWidget *parent, section_reader &r) {
    QWidget *w = nullptr;
    Qt::Alignment align = alignment(r.str("Align"), Qt::AlignRight | Qt::AlignVCenter);
    if (c->indicator) {
        w = make_display(parent, align, true);
    } else if (c->type == UI_TYPE_DOUBLE) {
        auto *sb = new QDoubleSpinBox(parent);
        sb->setDecimals(c->precision);
        sb->setRange(c->min, c->max);
        sb->setSingleStep(c->increment);
        sb->setKeyboardTracking(false);
        sb->setAlignment(Qt::AlignRight);
        QObject::connect(sb, QOverload<double>::of(&QDoubleSpinBox::valueChanged), [c](double v) {
            c->num = v;
            commit(c);
        });
        w = sb;
    } else {
        auto *sb = new QSpinBox(parent);
        sb->setRange((int)std::max(-2147483648.0, c->min), (int)std::min(2147483647.0, c->max));
        sb->setSingleStep((int)std::max(1.0, c->increment));
        sb->setKeyboardTracking(false);
        sb->setAlignment(Qt::AlignRight);
        QObject::connect(sb, QOverload<int>::of(&QSpinBox::valueChanged), [c](int v) {
            c->num = v;
            commit(c);
        });
        w = sb;
    }
    return w;
}

static QWidget *make_text_field(control *c, QWidget *parent, section_reader &r) {
    QWidget *w = nullptr;
    if (c->indicator && c->kind == UI_KIND_STRING) {
        w = make_display(parent, alignment(r.str("Align"), Qt::AlignLeft | Qt::AlignVCenter));
    } else {
        auto *e = new QLineEdit(parent);
        if (c->max_length > 0) e->setMaxLength(c->max_length);
        if (c->kind == UI_KIND_PASSWORD) e->setEchoMode(QLineEdit::Password);
        wire_line_edit(c, e);
        w = e;
    }
    return w;
}

static QWidget *make_textbox(control *c, QWidget *parent, section_reader &) {
    QWidget *w = nullptr;
    auto *t = new QPlainTextEdit(parent);
    t->setReadOnly(c->indicator);
    t->setLineWrapMode(QPlainTextEdit::NoWrap);
    QObject::connect(t, &QPlainTextEdit::textChanged, [c, t] {
        c->lines.clear();
        for (const QString &l : t->toPlainText().split(QLatin1Char('\n')))
            c->lines.push_back(l.toLatin1().toStdString());
    });
    QObject::connect(t->verticalScrollBar(), &QScrollBar::valueChanged, [c](int v) { c->first_visible = v; });
    w = t;
    return w;
}

static QWidget *make_ring_or_combo(control *c, QWidget *parent, section_reader &) {
    QWidget *w = nullptr;
    auto *cb = new QComboBox(parent);
    if (c->kind == UI_KIND_COMBO) {
        wire_combo(c, cb);
    } else {
        QObject::connect(cb, QOverload<int>::of(&QComboBox::activated), [c](int i) {
            if (i < 0 || i >= (int)c->entries.size()) return;
            c->selected = i;
            commit(c);
        });
    }
    w = cb;
    return w;
}

static QWidget *make_listbox(control *c, QWidget *parent, section_reader &) {
    QWidget *w = nullptr;
    auto *lw = new QListWidget(parent);
    QObject::connect(lw, &QListWidget::currentRowChanged, [c](int row) {
        if (row < 0 || row >= (int)c->entries.size()) return;
        c->selected = row;
        commit(c);
    });
    w = lw;
    return w;
}

static QWidget *make_table(control *c, QWidget *parent, section_reader &) {
    QWidget *w = nullptr;
    auto *t = new QTableWidget(c->rows, c->columns, parent);
    QStringList cols, rows;
    for (int j = 0; j < c->columns; j++)
        cols << QString::fromLatin1(c->column_labels[(size_t)j].c_str());
    for (int i = 0; i < c->rows; i++)
        rows << QString::fromLatin1(c->row_labels[(size_t)i].c_str());
    t->setHorizontalHeaderLabels(cols);
    t->setVerticalHeaderLabels(rows);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    if (c->indicator) t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QObject::connect(t, &QTableWidget::itemChanged, [c](QTableWidgetItem *it) {
        int row = it->row(), col = it->column();
        if (row < 0 || row >= c->rows || col < 0 || col >= c->columns) return;
        table_cell &cell = c->cells[(size_t)(row * c->columns + col)];
        if (c->type == UI_TYPE_STRING) {
            cell.sval = it->text().toLatin1().toStdString();
        } else {
            bool ok = false;
            double v = it->text().trimmed().toDouble(&ok);
            if (!ok) { // not a number: show the kept value again
                mark_dirty(c, DIRTY_CELLS);
                return;
            }
            cell.dval = v;
        }
        commit(c, row + 1, col + 1);
    });
    w = t;
    return w;
}

static QWidget *make_check_box(control *c, QWidget *parent, section_reader &) {
    QWidget *w = nullptr;
    auto *b = new QCheckBox(QString::fromLatin1(c->label.c_str()), parent);
    QObject::connect(b, &QCheckBox::clicked, [c](bool on) {
        if (c->kind == UI_KIND_SWITCH)
            c->num = on ? c->on_value : c->off_value;
        else
            c->num = on ? 1 : 0;
        commit(c);
    });
    w = b;
    return w;
}

static QWidget *make_push_button(control *c, QWidget *parent, section_reader &) {
    QWidget *w = nullptr;
    auto *b = new QPushButton(QString::fromLatin1(c->label.c_str()), parent);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::StrongFocus);
    if (c->kind == UI_KIND_TOGGLE) {
        b->setCheckable(true);
        QObject::connect(b, &QPushButton::clicked, [c](bool on) {
            c->num = on ? 1 : 0;
            commit(c);
        });
    } else {
        QObject::connect(b, &QPushButton::clicked, [c] { commit(c); });
    }
    w = b;
    return w;
}

static QWidget *make_led(control *c, QWidget *parent, section_reader &) {
    QWidget *w = nullptr;
    w = new led_widget(c, parent);
    return w;
}

static QWidget *make_message(control *c, QWidget *parent, section_reader &r) {
    QWidget *w = nullptr;
    auto *l = new QLabel(QString::fromLatin1(c->text.c_str()), parent);
    l->setAlignment(alignment(r.str("Align"), Qt::AlignLeft | Qt::AlignVCenter));
    l->setWordWrap(r.boolean("WordWrap", false));
    w = l;
    return w;
}

static QWidget *make_decoration(control *, QWidget *parent, section_reader &r) {
    QWidget *w = nullptr;
    auto *f = new QFrame(parent);
    std::string style = r.str("Style", "frame");
    if (style == "box") {
        f->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        f->setAutoFillBackground(true);
    } else if (style == "line") {
        f->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    } else {
        f->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    }
    f->lower();
    w = f;
    return w;
}

static QWidget *make_slider(control *c, QWidget *parent, section_reader &r) {
    QWidget *w = nullptr;
    bool vertical = r.boolean("Vertical", false);
    if (c->indicator) { // a read-only bar: progress and activity displays
        auto *bar = new flat_bar(parent);
        bar->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
        bar->setTextVisible(false);
        double scale = c->type == UI_TYPE_DOUBLE ? std::pow(10.0, c->precision) : 1.0;
        bar->setRange((int)std::lround(c->min * scale), (int)std::lround(c->max * scale));
        w = bar;
        return w;
    }
    auto *s = new QSlider(vertical ? Qt::Vertical : Qt::Horizontal, parent);
    double scale = c->type == UI_TYPE_DOUBLE ? std::pow(10.0, c->precision) : 1.0;
    s->setRange((int)std::lround(c->min * scale), (int)std::lround(c->max * scale));
    QObject::connect(s, &QSlider::valueChanged, [c, s, scale](int v) {
        c->num = v / scale;
        if (!s->isSliderDown()) commit(c);
    });
    QObject::connect(s, &QSlider::sliderReleased, [c] { commit(c); });
    w = s;
    return w;
}

static QWidget *make_graph(control *c, QWidget *parent, section_reader &r) {
    QWidget *w = nullptr;
    graph_config g;
    bool strip = c->kind == UI_KIND_STRIPCHART;
    g.xmin = r.real("XMin", 0);
    g.xmax = r.real("XMax", strip ? 99 : 100);
    g.ymin = r.real("YMin", 0);
    g.ymax = r.real("YMax", 100);
    g.xname = r.str("XName");
    g.yname = r.str("YName");
    g.cursors = r.integer("Cursors", 0);
    g.grid = r.boolean("Grid", true);
    g.zoom = r.boolean("Zoom", false);
    g.plot_color = r.color("PlotColor", 0xFFFFFF);
    g.traces = r.integer("Traces", 1);
    g.points_per_screen = r.integer("PointsPerScreen", 100);
    if (g.cursors < 0 || g.cursors > 4 || g.traces < 1 || g.traces > 64 || g.points_per_screen < 1 ||
        g.points_per_screen > 100000 || !(g.xmin < g.xmax) || !(g.ymin < g.ymax)) {
        r.bad = true;
        return nullptr;
    }
    setup_graph(c, parent, g);
    w = c->body;
    return w;
}

static QWidget *make_canvas(control *c, QWidget *parent, section_reader &) {
    QWidget *w = nullptr;
    setup_canvas(c, parent);
    w = c->body;
    return w;
}

// The widget builder of each control kind: makes the widget (or, for
// graphs and canvases, its body) and wires its signals to the control.
// Returns null when the section describes the widget badly (r.bad is then
// set) or the kind has no widget.
using widget_builder = QWidget *(*)(control *c, QWidget *parent, section_reader &r);

const struct {
    int kind;               // UI_KIND_*
    widget_builder builder; // what makes its widget
} widget_builders[] = {
    {UI_KIND_NUMERIC, make_numeric},
    {UI_KIND_STRING, make_text_field},
    {UI_KIND_PASSWORD, make_text_field},
    {UI_KIND_TEXTBOX, make_textbox},
    {UI_KIND_RING, make_ring_or_combo},
    {UI_KIND_COMBO, make_ring_or_combo},
    {UI_KIND_LISTBOX, make_listbox},
    {UI_KIND_TABLE, make_table},
    {UI_KIND_SWITCH, make_check_box},
    {UI_KIND_CHECKBOX, make_check_box},
    {UI_KIND_TOGGLE, make_push_button},
    {UI_KIND_COMMAND, make_push_button},
    {UI_KIND_LED, make_led},
    {UI_KIND_MESSAGE, make_message},
    {UI_KIND_DECORATION, make_decoration},
    {UI_KIND_SLIDER, make_slider},
    {UI_KIND_GRAPH, make_graph},
    {UI_KIND_STRIPCHART, make_graph},
    {UI_KIND_CANVAS, make_canvas},
};

static QWidget *create_widget(control *c, QWidget *parent, section_reader &r) {
    for (const auto &b : widget_builders)
        if (b.kind == c->kind) return b.builder(c, parent, r);
    return nullptr;
}

// ---- reading a control's section ----

// The attributes every control has: names, callback, states, colours,
// number format, type and label placement.
static void read_common(control *c, section_reader &r, int number) {
    c->label = r.str("Label");
    c->name = r.str("Name", c->label.c_str());
    if (c->name.empty()) c->name = "Control " + std::to_string(number);
    std::string cb = r.str("Callback");
    c->cb = cb.empty() ? nullptr : ui_find_callback(cb.c_str());
    c->visible = r.boolean("Visible", true);
    c->dimmed = r.boolean("Dimmed", false);
    c->tooltip = r.str("Tooltip");
    c->color = r.color("Color", -1);
    c->text_color = r.color("TextColor", -1);
    c->label_color = r.color("LabelColor", -1);
    c->indicator = r.boolean("Indicator", false);
    c->precision = r.integer("Precision", c->kind == UI_KIND_TABLE ? 3 : 0);
    c->max_length = r.integer("MaxLength", 0);
    c->min = r.real("Min", c->min);
    c->max = r.real("Max", c->max);
    c->increment = r.real("Increment", 1);
    c->led_on = r.color("OnColor", c->led_on);
    c->led_off = r.color("OffColor", c->led_off);
    c->on_value = r.real("OnValue", 1);
    c->off_value = r.real("OffValue", 0);
    c->on_text = r.str("OnText");
    c->off_text = r.str("OffText");

    int def_type = UI_TYPE_INT;
    if (c->kind == UI_KIND_COMBO || c->kind == UI_KIND_STRING || c->kind == UI_KIND_PASSWORD)
        def_type = UI_TYPE_STRING;
    if (c->kind == UI_KIND_TABLE) def_type = UI_TYPE_DOUBLE;
    c->type = type_from_name(r.str(c->kind == UI_KIND_TABLE ? "CellType" : "Type"), def_type, &r.bad);
    if (c->kind == UI_KIND_COMBO) c->type = UI_TYPE_STRING;

    std::string lp = r.str("LabelPos", "top");
    c->label_pos = lp == "left" ? 1 : lp == "right" ? 2 : lp == "none" ? 3 : 0;
    c->label_width = r.integer("LabelWidth", 80);
}

// The place of a control with a widget. Returns false when it does not lie
// inside its panel.
static bool read_geometry(control *c, section_reader &r, const QWidget *parent) {
    if (c->kind == UI_KIND_TIMER) return true;
    c->top = r.integer("Top", -1);
    c->left = r.integer("Left", -1);
    c->width = r.integer("Width", -1);
    c->height = r.integer("Height", -1);
    int pw = parent->width(), ph = parent->height();
    return !(c->top < 0 || c->left < 0 || c->width <= 0 || c->height <= 0 || c->left + c->width > pw ||
             c->top + c->height > ph);
}

// ---- initial values per control kind; each returns false on a bad section ----

static bool read_number_value(control *c, section_reader &r) {
    c->num = r.real("Value", c->kind == UI_KIND_SWITCH ? c->off_value : 0);
    if (c->kind == UI_KIND_NUMERIC && c->type == UI_TYPE_INT) c->num = std::trunc(c->num);
    return true;
}

static bool read_text_value(control *c, section_reader &r) {
    c->text = r.str("Value");
    return true;
}

static bool read_message_value(control *c, section_reader &) {
    c->text = c->label;
    return true;
}

static bool read_textbox_value(control *c, section_reader &r) {
    std::string v = r.str("Value");
    size_t start = 0;
    if (!v.empty())
        for (;;) {
            size_t nl = v.find('\n', start);
            c->lines.push_back(v.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
    return true;
}

static bool read_table_layout(control *c, section_reader &r) {
    c->rows = r.integer("Rows", 1);
    c->columns = r.integer("Columns", 1);
    if (c->rows < 0 || c->columns < 0 || c->rows > 10000 || c->columns > 100) return false;
    c->cells.assign((size_t)(c->rows * c->columns), table_cell{});
    for (int j = 1; j <= c->columns; j++)
        c->column_labels.push_back(r.str(("Column " + std::to_string(j)).c_str(), std::to_string(j).c_str()));
    for (int i = 1; i <= c->rows; i++)
        c->row_labels.push_back(r.str(("Row " + std::to_string(i)).c_str(), std::to_string(i).c_str()));
    return true;
}

static bool read_timer_settings(control *c, section_reader &r) {
    c->interval = r.real("Interval", 1.0);
    c->timer_enabled = r.boolean("Enabled", true);
    return true;
}

// The list entries of rings, list boxes and combo boxes, and the selection.
static bool read_list_entries(control *c, section_reader &r) {
    for (int i = 1;; i++) {
        std::string tag = "Item " + std::to_string(i);
        if (!r.has(tag.c_str())) break;
        list_entry e;
        e.label = r.str(tag.c_str());
        std::string vtag = tag + " Value";
        if (c->type == UI_TYPE_INT)
            e.ival = r.integer(vtag.c_str(), i - 1);
        else if (c->type == UI_TYPE_DOUBLE)
            e.dval = r.real(vtag.c_str(), i - 1);
        else
            e.sval = r.has(vtag.c_str()) ? r.str(vtag.c_str()) : e.label;
        c->entries.push_back(e);
    }
    int sel = r.integer("Selected", c->entries.empty() ? -1 : 0);
    if (sel >= (int)c->entries.size()) return false;
    c->selected = sel;
    if (c->kind == UI_KIND_COMBO && sel >= 0 && c->text.empty()) c->text = c->entries[(size_t)sel].label;
    return true;
}

using section_step = bool (*)(control *c, section_reader &r);

// What each control kind reads beyond the common attributes, in order.
const struct {
    int kind;            // UI_KIND_*
    section_step values; // its initial value or layout
    section_step list;   // its list entries, or null
} kind_readers[] = {
    {UI_KIND_NUMERIC, read_number_value, nullptr},       {UI_KIND_SLIDER, read_number_value, nullptr},
    {UI_KIND_SWITCH, read_number_value, nullptr},        {UI_KIND_CHECKBOX, read_number_value, nullptr},
    {UI_KIND_LED, read_number_value, nullptr},           {UI_KIND_TOGGLE, read_number_value, nullptr},
    {UI_KIND_STRING, read_text_value, nullptr},          {UI_KIND_PASSWORD, read_text_value, nullptr},
    {UI_KIND_COMBO, read_text_value, read_list_entries}, {UI_KIND_RING, nullptr, read_list_entries},
    {UI_KIND_LISTBOX, nullptr, read_list_entries},       {UI_KIND_MESSAGE, read_message_value, nullptr},
    {UI_KIND_TEXTBOX, read_textbox_value, nullptr},      {UI_KIND_TABLE, read_table_layout, nullptr},
    {UI_KIND_TIMER, read_timer_settings, nullptr},
};

static bool read_kind_values(control *c, section_reader &r) {
    for (const auto &k : kind_readers) {
        if (k.kind != c->kind) continue;
        if (k.values && !k.values(c, r)) return false;
        if (k.list && !k.list(c, r)) return false;
        break;
    }
    return true;
}

// ---- making the control live ----

// A timer control: a QTimer on the panel that ticks the control.
static void start_timer(panel *p, control *c) {
    c->timer = new QTimer(p->widget);
    c->timer->setInterval((int)std::lround(c->interval * 1000.0));
    QObject::connect(c->timer, &QTimer::timeout, [c] { timer_tick(c); });
    if (c->timer_enabled) c->timer->start();
}

// Places the widget, gives it its font, label, colours and accessible
// texts, and shows the control's state and values on it.
static void finish_widget(control *c, QWidget *w, QWidget *parent, section_reader &r) {
    c->body = w;
    w->setGeometry(c->left, c->top, c->width, c->height);
    w->setAccessibleName(QString::fromLatin1(c->name.c_str()));
    if (!c->label.empty()) w->setAccessibleDescription(QString::fromLatin1(c->label.c_str()));
    if (!c->tooltip.empty()) w->setToolTip(QString::fromLatin1(c->tooltip.c_str()));
    int fs = r.integer("FontSize", 0);
    bool bold = r.boolean("Bold", false);
    if (fs > 0 || bold) {
        QFont f = w->font();
        if (fs > 0) f.setPointSize(fs);
        f.setBold(bold);
        w->setFont(f);
    }
    place_label(c, parent);
    apply_colors(c);
    register_control_widget(c, w);
    if (c->label_widget) {
        c->label_widget->setVisible(c->visible);
        c->label_widget->setEnabled(!c->dimmed);
    }
    w->setVisible(c->visible);
    w->setEnabled(!c->dimmed);
    push_to_widget(c, DIRTY_LIST | DIRTY_VALUE | DIRTY_LINES | DIRTY_CELLS);
}

// Builds control `number` of panel p from its section. Returns false when
// the section is bad (nothing is added then, unless the widget itself
// cannot be made).
static bool build_control(panel *p, ini_doc *doc, const char *section, int number, QWidget *parent) {
    section_reader r{doc, section};
    auto c = std::make_unique<control>();
    c->number = number;
    c->owner = p;
    c->kind = kind_from_name(r.str("Kind"));
    if (c->kind == UI_KIND_NONE) return false;
    read_common(c.get(), r, number);
    if (!read_geometry(c.get(), r, parent)) return false;
    if (!read_kind_values(c.get(), r)) return false;
    if (r.bad) return false;

    control *raw = add_control(p, std::move(c));
    if (raw->kind == UI_KIND_TIMER) {
        start_timer(p, raw);
        return true;
    }
    QWidget *w = create_widget(raw, parent, r);
    if (!w) return false;
    finish_widget(raw, w, parent, r);
    return true;
}

} // namespace ui

using namespace ui;

extern "C" int ui_load_panel(int parent, const char *path, int resource_id) {
    if (!application_ready()) return UI_ERR_NO_APPLICATION;
    if (!path) return UI_ERR_ARGUMENT;
    panel *pp = nullptr;
    if (parent != 0) {
        pp = find_panel(parent);
        if (!pp || !pp->widget) return UI_ERR_PANEL;
    }
    ini_doc *doc = resource_doc(path);
    if (!doc) return UI_ERR_RESOURCE;
    char psec[32];
    std::snprintf(psec, sizeof psec, "Panel %d", resource_id);
    if (!ini_section_exists(doc, psec)) return UI_ERR_NO_RESOURCE_PANEL;

    section_reader r{doc, psec};
    int width = r.integer("Width", 0), height = r.integer("Height", 0);
    if (width <= 0 || height <= 0 || width > 4000 || height > 4000 || r.bad) return UI_ERR_RESOURCE;

    panel *p = new_panel(resource_id, parent);
    p->name = r.str("Name");
    p->title = r.str("Title");
    std::string cb = r.str("Callback");
    p->cb = cb.empty() ? nullptr : ui_find_callback(cb.c_str());
    p->title_bar = parent != 0 && r.boolean("TitleBar", false);
    p->title_color = r.color("TitleColor", -1);
    int color = r.color("Color", -1);
    bool frame = r.boolean("Frame", true);

    QWidget *w = make_panel_widget(p, pp ? pp->widget.data() : nullptr);
    p->widget = w;
    w->hide();
    w->resize(width, height);
    w->setWindowTitle(QString::fromLatin1(p->title.c_str()));
    w->setAccessibleName(QString::fromLatin1(p->name.c_str()));
    if (!frame) static_cast<QFrame *>(w)->setFrameStyle(QFrame::NoFrame);
    if (color >= 0) ui_set_panel_color(p->handle, color);
    if (p->title_bar) {
        auto *strip = new QLabel(QString::fromLatin1(p->title.c_str()), w);
        strip->setGeometry(2, 2, width - 4, 17);
        strip->setAlignment(Qt::AlignCenter);
        QFont f = strip->font();
        f.setBold(true);
        strip->setFont(f);
        strip->setAutoFillBackground(true);
        QPalette pal = strip->palette();
        pal.setColor(QPalette::Window, QColor(0xE4, 0xE4, 0xDC));
        strip->setPalette(pal);
        p->title_strip = strip;
        if (p->title_color >= 0) ui_set_panel_title_color(p->handle, p->title_color);
    }
    if (r.bad) {
        ui_discard_panel(p->handle);
        return UI_ERR_RESOURCE;
    }

    int sections = ini_section_count(doc);
    char name[128];
    for (int i = 1; i <= sections; i++) {
        if (ini_section_name(doc, i, name, sizeof name) <= 0) continue;
        int res = 0, num = 0;
        if (!parse_control_section(name, &res, &num) || res != resource_id) continue;
        if (num <= 0 || num > 9999 || p->controls.count(num) || !build_control(p, doc, name, num, w)) {
            ui_discard_panel(p->handle);
            return UI_ERR_RESOURCE;
        }
    }
    return p->handle;
}
