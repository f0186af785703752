/*
 * The resource file against the program's inventory: every panel loads,
 * every control the program addresses exists with the kind and callback it
 * expects, the lists hold the entries the program relies on, the initial
 * states are the ones start-up builds on, and every panel is laid out
 * without clipped or overlapping controls, in each of the views the program
 * switches between.
 *
 * Reads UserIF.uir beside the test programs; runs offscreen.
 */
#include "panels/userif.h"
#include "platform/ui.h"
#include "support/inifile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The macro's directory and the file name join at compile time, so every panel load and the ini
// parse in this file read the same resource file.
const char *const UIR = KORVEX_BIN_DIR "/UserIF.uir";
// check_layout demands top >= 20 only for child panels whose "Panel N" section sets TitleBar;
// top-level panels and child panels without the key may use row 0.
constexpr int TITLE_STRIP = 20; // child panels with a title bar: controls start below it

// Fields run top, left, width, height, the order ui_get_ctrl_geometry fills them and every brace
// initialiser below uses. empty() is true for zero or negative sizes, so the all-zero rect that
// label_rect returns for "no caption" drops out.
struct rect {
    int top, left, width, height;
    bool empty() const { return width <= 0 || height <= 0; }
    // Edges are half-open, so pieces that only touch do not overlap: {0,0,10,10} and {0,10,10,10}
    // give 10 < 0+10 false, so the result is false.
    bool overlaps(const rect &o) const {
        return left < o.left + o.width && o.left < left + width && top < o.top + o.height &&
               o.top < top + height;
    }
    // A piece may end exactly on the panel edge: left 60 and width 40 fit a panel 100 wide.
    // Coordinates are compared with 0..w and 0..h, that is, as offsets inside the panel.
    bool inside(int w, int h) const {
        return top >= 0 && left >= 0 && left + width <= w && top + height <= h;
    }
};

// Builds the ini section that holds a control's properties, e.g. resource 3, control 7 gives
// "Panel 3 Control 7". The same text serves as the SCOPED_TRACE label, so failures name the
// section to look up.
std::string section_of(int resource, int control) {
    char s[64];
    std::snprintf(s, sizeof s, "Panel %d Control %d", resource, control);
    return s;
}

// A missing key and an empty value both give "", so a control without a callback compares equal to
// a null callback turned into "".
std::string text_key(ini_doc *doc, const std::string &section, const char *tag) {
    char buf[256] = "";
    if (ini_get_string(doc, section.c_str(), tag, buf, sizeof buf) <= 0) return "";
    return buf;
}

// v is preset with def for when ini_get_bool does not write it. Its return value is not checked,
// so a missing key cannot fail here.
bool bool_key(ini_doc *doc, const std::string &section, const char *tag, bool def) {
    int v = def;
    ini_get_bool(doc, section.c_str(), tag, &v);
    return v != 0;
}

// The main window, the oscillograph window and the two popups are top-level; every other resource
// is loaded into the main window by load() and is subject to the title-strip rule.
bool is_child(int resource) {
    return resource != RES_MPANEL && resource != RES_OSCI1 && resource != RES_POPUP1 &&
           resource != RES_POPUP3;
}

// Kinds whose caption is a separate label beside the body.
bool has_separate_label(int kind) {
    // Only these kinds get a separate caption rectangle from visible_pieces; for every other kind
    // the caption is not checked on its own.
    switch (kind) {
    case UI_KIND_NUMERIC:
    case UI_KIND_STRING:
    case UI_KIND_TEXTBOX:
    case UI_KIND_RING:
    case UI_KIND_LISTBOX:
    case UI_KIND_COMBO:
    case UI_KIND_TABLE:
    case UI_KIND_PASSWORD:
    case UI_KIND_SLIDER:
    case UI_KIND_LED:
    case UI_KIND_GRAPH:
    case UI_KIND_STRIPCHART:
        return true;
    default:
        return false;
    }
}

// All panels are loaded once per suite and shared through static members. A test that changes a
// panel either restores the value (the timer switch) or works on a freshly loaded copy (the views
// test).
class Inventory : public ::testing::Test {
  protected:
    // The resource file parsed as ini text. It gives what the ui calls do not expose here:
    // callbacks, names, label placement, TitleBar and timer properties.
    static ini_doc *doc;
    // Filled in SetUpTestSuite. Tests index it with operator[], which would insert a 0 handle for
    // an unknown resource; EveryAddressedControl… checks count() first for that reason.
    static std::map<int, int> handle; // resource number -> panel handle
    // Loaded before every other panel, because load() passes it as the parent of the child panels.
    static int mpanel_h;

    // The order matters: the ui must be initialised before any load, and the main window must
    // exist before the loop loads children into it. A failed ASSERT returns from this function and
    // skips the remaining steps.
    static void SetUpTestSuite() {
        ASSERT_EQ(ui_init(0, nullptr), UI_OK);
        doc = ini_new(0);
        ASSERT_EQ(ini_read_from_file(doc, UIR), 0) << UIR;
        mpanel_h = ui_load_panel(0, UIR, RES_MPANEL);
        ASSERT_GT(mpanel_h, 0);
        handle[RES_MPANEL] = mpanel_h;
        // uir_panels is the program's list of panels. The main window is skipped because it is
        // already in handle.
        for (int i = 0; i < uir_panel_count; i++) {
            int res = uir_panels[i].resource;
            if (res == RES_MPANEL) continue;
            handle[res] = load(res);
        }
    }
    // Children are discarded first and the main window last, after its children are gone. Entries
    // with handle 0 or less, i.e. failed loads, are skipped.
    static void TearDownTestSuite() {
        for (auto &p : handle)
            if (p.second > 0 && p.first != RES_MPANEL) ui_discard_panel(p.second);
        ui_discard_panel(mpanel_h);
        handle.clear();
        ini_dispose(doc);
        doc = nullptr;
    }

    // Loads a panel as the program does: tabs and graphs inside the main window.
    static int load(int resource) { return ui_load_panel(is_child(resource) ? mpanel_h : 0, UIR, resource); }

    // The caption's rectangle, placed the way the resource format describes.
    static rect label_rect(int resource, int control, const rect &body) {
        // A control without a Label text has no caption rectangle at all, whatever its LabelPos
        // says.
        std::string sec = section_of(resource, control);
        if (text_key(doc, sec, "Label").empty()) return {0, 0, 0, 0};
        std::string pos = text_key(doc, sec, "LabelPos");
        // 80 stands when the section has no LabelWidth.
        int lw = 80;
        ini_get_int(doc, sec.c_str(), "LabelWidth", &lw);
        if (pos == "none") return {0, 0, 0, 0};
        // Left captions sit 4 pixels before the body at its height: body left 100 with lw 80 gives
        // left 16, ending at 96.
        if (pos == "left") return {body.top, body.left - lw - 4, lw, body.height};
        if (pos == "right") return {body.top, body.left + body.width + 4, lw, body.height};
        // Any other or missing LabelPos puts the caption above, 14 high, ending one pixel above
        // the body and at least 40 wide. For body top 50 and width 30 this gives {35, left, 40,
        // 14}.
        return {body.top - 15, body.left, std::max(body.width, 40), 14};
    }

    // A caption piece carries its control's number, so check_layout can skip body against own
    // caption. Only bodies of decoration controls set decoration, which exempts them from the
    // overlap check.
    struct piece {
        int control;
        std::string what;
        rect r;
        bool decoration;
    };

    // Visible bodies and captions of a loaded panel.
    static std::vector<piece> visible_pieces(int panel, int resource) {
        // Timers take no space, and controls that are hidden or whose visibility query fails are
        // left out. The return of ui_get_ctrl_geometry is not checked; body starts zeroed.
        std::vector<piece> out;
        int n = ui_control_count(panel);
        for (int i = 0; i < n; i++) {
            int c = ui_control_at(panel, i);
            int kind = ui_get_kind(panel, c);
            int vis = 0;
            if (kind == UI_KIND_TIMER || ui_get_visible(panel, c, &vis) != UI_OK || !vis) continue;
            rect body{};
            ui_get_ctrl_geometry(panel, c, &body.top, &body.left, &body.width, &body.height);
            out.push_back({c, "control " + std::to_string(c), body, kind == UI_KIND_DECORATION});
            if (has_separate_label(kind)) {
                rect l = label_rect(resource, c, body);
                if (!l.empty()) out.push_back({c, "label of control " + std::to_string(c), l, false});
            }
        }
        return out;
    }

    // Everything visible lies inside the panel (below a title strip) and
    // nothing but a decoration overlaps anything else.
    static void check_layout(int panel, int resource, const char *view) {
        int top, left, w, h;
        ASSERT_EQ(ui_get_panel_geometry(panel, &top, &left, &w, &h), UI_OK);
        // Child panels with a title bar must keep controls below TITLE_STRIP; bool_key defaults to
        // false, so a section without TitleBar allows row 0.
        int min_top =
            is_child(resource) && bool_key(doc, "Panel " + std::to_string(resource), "TitleBar", false)
                ? TITLE_STRIP
                : 0;
        std::vector<piece> pieces = visible_pieces(panel, resource);
        for (const piece &p : pieces) {
            EXPECT_TRUE(p.r.inside(w, h) && p.r.top >= min_top)
                << "panel " << resource << " (" << view << "): " << p.what << " at " << p.r.top << ","
                << p.r.left << " " << p.r.width << "x" << p.r.height << " leaves the panel of " << w << "x"
                << h;
        }
        // Every unordered pair is tested once (j starts after i), so a clash is reported once and
        // not twice.
        for (size_t i = 0; i < pieces.size(); i++)
            for (size_t j = i + 1; j < pieces.size(); j++) {
                const piece &a = pieces[i], &b = pieces[j];
                // Decorations may lie under anything, and a control's body and caption are allowed
                // to meet.
                if (a.decoration || b.decoration || a.control == b.control) continue;
                EXPECT_FALSE(a.r.overlaps(b.r))
                    << "panel " << resource << " (" << view << "): " << a.what << " overlaps " << b.what;
            }
    }
};

// Out-of-class definitions the static members need. doc and mpanel_h start empty until
// SetUpTestSuite runs.
ini_doc *Inventory::doc = nullptr;
std::map<int, int> Inventory::handle;
int Inventory::mpanel_h = 0;

TEST_F(Inventory, EveryPanelLoadsByItsResourceNumber) {
    // One uir_panels entry per resource; the channel panel's second instance is made below from
    // the same resource.
    EXPECT_EQ(uir_panel_count, 20); // 21 panels, the channel panel loaded twice
    for (int i = 0; i < uir_panel_count; i++) {
        int res = uir_panels[i].resource;
        ASSERT_GT(handle[res], 0) << uir_panels[i].name;
        EXPECT_EQ(ui_panel_resource(handle[res]), res);
        std::string sec = "Panel " + std::to_string(res);
        EXPECT_EQ(text_key(doc, sec, "Name"), uir_panels[i].name);
        // A null callback in the table means the section must have no Callback key, since text_key
        // yields "" then.
        EXPECT_EQ(text_key(doc, sec, "Callback"), uir_panels[i].callback ? uir_panels[i].callback : "")
            << uir_panels[i].name;
    }
    // Channel A and channel B are two panels made from one resource.
    int second = load(RES_CHAN);
    ASSERT_GT(second, 0);
    EXPECT_NE(second, handle[RES_CHAN]);
    ui_discard_panel(second);
}

TEST_F(Inventory, EveryAddressedControlHasItsKindAndCallback) {
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < uir_inventory_count; i++) {
        const uir_control_ref &r = uir_inventory[i];
        SCOPED_TRACE(section_of(r.resource, r.control) + ": " + r.role);
        // insert() returns false in second for a pair already seen, so a control listed twice in
        // uir_inventory fails here.
        EXPECT_TRUE(seen.insert({r.resource, r.control}).second) << "listed twice";
        // This must pass before handle[r.resource] is read; otherwise operator[] would insert a 0
        // handle. A fatal failure ends the whole test.
        ASSERT_TRUE(handle.count(r.resource)) << "panel not in the panel list";
        EXPECT_EQ(ui_get_kind(handle[r.resource], r.control), r.kind);
        EXPECT_EQ(text_key(doc, section_of(r.resource, r.control), "Callback"), r.callback ? r.callback : "");
    }
}

TEST_F(Inventory, AccessibleNamesAreUniqueWithinEachPanel) {
    for (auto &p : handle) {
        std::map<std::string, int> names;
        int n = ui_control_count(p.second);
        for (int i = 0; i < n; i++) {
            int c = ui_control_at(p.second, i);
            char name[256] = "";
            // Each panel gets its own map, so the same name on two different panels is allowed.
            ASSERT_EQ(ui_get_accessible_name(p.second, c, name, sizeof name), UI_OK);
            EXPECT_NE(name[0], '\0') << "panel " << p.first << " control " << c;
            auto ins = names.insert({name, c});
            // ins.first points at the entry already holding the name, so the message names both
            // controls.
            EXPECT_TRUE(ins.second) << "panel " << p.first << ": controls " << ins.first->second << " and "
                                    << c << " are both called \"" << name << "\"";
        }
    }
}

TEST_F(Inventory, EveryPanelIsLaidOutWithoutClippingOrOverlaps) {
    // Checks each shared panel in the state it has after loading and after the tests that ran
    // before this one.
    for (auto &p : handle)
        check_layout(p.second, p.first, "as loaded");
}

// The other views the program switches to, each checked on a fresh panel.
struct view_case {
    // show and hide list controls whose visibility the view sets. widen_control 0 means the view
    // changes no width.
    const char *name;
    int resource;
    std::vector<int> show, hide;
    int widen_control, width; // a control whose width the view changes (0 = none)
};

TEST_F(Inventory, EveryViewTheProgramSwitchesToIsLaidOutCleanly) {
    // The program's two control groups for tab 7 are copied from arrays into vectors so they fit
    // view_case.
    std::vector<int> tab7_settings(tab7_settings_controls,
                                   tab7_settings_controls + tab7_settings_control_count);
    std::vector<int> tab7_transfer(tab7_transfer_controls,
                                   tab7_transfer_controls + tab7_transfer_control_count);
    const std::vector<int> full_only = {MPANEL_SELECT_CHAN_A,  MPANEL_SELECT_CHAN_B,
                                        MPANEL_SELECT_TEACH,   MPANEL_SELECT_OSCI,
                                        MPANEL_SELECT_GENERAL, MPANEL_SELECT_LINEARISATION};
    // The extended view shows the full set plus the three extended selector buttons.
    std::vector<int> full_extended = full_only;
    full_extended.insert(full_extended.end(),
                         {MPANEL_SELECT_HIDDEN1, MPANEL_SELECT_HIDDEN2, MPANEL_SELECT_HIDDEN3});
    const std::vector<int> reduced_only = {MPANEL_SELECT_QDX_PARAM, MPANEL_SELECT_QDX_CONFIG};
    const std::vector<view_case> views = {
        {"full panel set", RES_MPANEL, full_only, reduced_only, MPANEL_SELECT_CONNECTION, 63},
        {"full panel set, extended settings", RES_MPANEL, full_extended, reduced_only,
         MPANEL_SELECT_CONNECTION, 63},
        {"reduced panel set, extended settings",
         RES_MPANEL,
         {MPANEL_SELECT_HIDDEN1, MPANEL_SELECT_HIDDEN2, MPANEL_SELECT_HIDDEN3},
         {},
         0,
         0},
        {"TCP with the password field",
         RES_TAB1,
         {TAB1_ADDRESS_LIST, TAB1_TCP_PORT, TAB1_PASSWORD, TAB1_PASSWORD_FRAME},
         {TAB1_PORT_LIST, TAB1_BAUD_RATE, TAB1_DESCRIPTION, TAB1_DESCRIPTION_FRAME},
         0,
         0},
        {"separate start and stop lists",
         RES_CHAN,
         {CHAN_EVAL_START_COND, CHAN_EVAL_STOP_COND},
         {CHAN_EVAL_SPAN},
         0,
         0},
        {"manual recording", RES_TAB5, {TAB5_MANUAL_STORE}, {TAB5_START, TAB5_STOP}, 0, 0},
        {"transfer window open", RES_TAB7, tab7_transfer, tab7_settings, 0, 0},
        {"oscillograph graphs", RES_GRAPH1, {GRAPH1_OSCI_A, GRAPH1_OSCI_B}, {GRAPH1_STRIPCHART}, 0, 0},
        {"filtered values",
         RES_GRAPH1,
         {GRAPH1_FILTERED_A, GRAPH1_FILTERED_B},
         {GRAPH1_VAL_A, GRAPH1_VAL_B},
         0,
         0},
        {"derivation values",
         RES_GRAPH1,
         {GRAPH1_DERIVATED_A, GRAPH1_DERIVATED_B},
         {GRAPH1_VAL_A, GRAPH1_VAL_B},
         0,
         0},
        {"demonstration values",
         RES_GRAPH3,
         {GRAPH3_VALUE_1, GRAPH3_VALUE_2, GRAPH3_VALUE_3, GRAPH3_VALUE_4, GRAPH3_VALUE_5, GRAPH3_VALUE_6,
          GRAPH3_VALUE_7, GRAPH3_VALUE_8},
         {},
         0,
         0},
    };
    for (const view_case &v : views) {
        // The main window is loaded top-level as in setup, children into the shared main window.
        // Either way it is a new panel, so the shared handles keep their loaded state.
        int panel = v.resource == RES_MPANEL ? ui_load_panel(0, UIR, RES_MPANEL) : load(v.resource);
        ASSERT_GT(panel, 0) << v.name;
        // Hiding runs before showing, so a control named in both lists ends up visible.
        for (int c : v.hide)
            ASSERT_EQ(ui_set_visible(panel, c, 0), UI_OK) << v.name << " " << c;
        for (int c : v.show)
            ASSERT_EQ(ui_set_visible(panel, c, 1), UI_OK) << v.name << " " << c;
        if (v.widen_control) {
            // Only the main-window views set a width: the connection selector at 63.
            ASSERT_EQ(ui_set_ctrl_width(panel, v.widen_control, v.width), UI_OK);
        }
        check_layout(panel, v.resource, v.name);
        // Each view's panel is discarded before the next case loads its own.
        ui_discard_panel(panel);
    }
}

// List entries the program relies on (labels and values, in order) and the
// entry selected at start.
struct list_case {
    // entries holds label and value pairs in list order; values are doubles so one table fits int
    // and double lists. selected is the index chosen at start.
    int resource, control;
    std::vector<std::pair<std::string, double>> entries;
    int selected;
};

TEST_F(Inventory, ListsHoldTheEntriesTheProgramReliesOn) {
    const std::vector<list_case> lists = {
        {RES_TAB1, TAB1_TRANSPORT, {{"RS-232", 0}, {"TCP/IP", 1}}, 0},
        {RES_TAB1, TAB1_BAUD_RATE, {{"9600", 0}, {"19200", 1}, {"38400", 2}, {"57600", 3}, {"115200", 4}}, 4},
        {RES_CHAN, CHAN_SOURCE, {{"1", 1}, {"2", 0}}, 1}, // start-up appends "OFF" on channel B
        {RES_TAB5,
         TAB5_MODE,
         {{"AUTO LIMITED", 0}, {"AUTO UNLIMITED", 1}, {"MANUAL", 2}, {"AUTOTRIGGERED", 3}},
         0},
        {RES_TAB6, TAB6_MODE_A, {{"Off", -1}, {"Auto", 0}, {"Once", 1}}, 1},
        {RES_TAB6, TAB6_MODE_B, {{"Off", -1}, {"Auto", 0}, {"Once", 1}}, 1},
        {RES_TAB7, TAB7_SCAN_MODE, {{"As fast as possible", 0}, {"At defined interval", -1}}, 0},
        {RES_TAB7,
         TAB7_ANAOUT_SOURCE,
         {{"OFF", 0},
          {"RESULT A", 1},
          {"RESULT B", 2},
          {"RESULT (A+B)/2", 3},
          {"CNTR A", 4},
          {"CNTR B", 5},
          {"RAW A", 6},
          {"RAW B", 7},
          {"VAL A", 8},
          {"VAL B", 9},
          {"DERIV A", 10},
          {"DERIV B", 11}},
         0},
        {RES_TAB7,
         TAB7_ANAOUT_TRANSFER,
         {{"NO SCALE", 0},
          {"ZOOM TOLERANCE", 2},
          {"REF -> 5V, Gain:x1", 3},
          {"REF -> 5V, Gain:x2", 4},
          {"REF -> 5V, Gain:x4", 5},
          {"REF -> 5V, Inv.:x1", 6},
          {"REF -> 5V, Inv.:x2", 7},
          {"REF -> 5V, Inv.:x4", 8}},
         0},
        {RES_TAB8, TAB8_ANAOUT_SWITCH, {{"none", 0}, {"IN0", 1}, {"IN1", 2}, {"IN0 and IN1", 3}}, 0},
        {RES_TAB10,
         TAB10_FILTER_A,
         {{"Keep current", -1}, {"OFF", 0}, {"IIR preset 1", 1}, {"IIR preset 2", 2}, {"IIR preset 3", 3}},
         1},
        {RES_TAB10,
         TAB10_FILTER_B,
         {{"Keep current", -1}, {"OFF", 0}, {"IIR preset 1", 1}, {"IIR preset 2", 2}, {"IIR preset 3", 3}},
         1},
        {RES_TAB13, TAB13_SCALE_LIST, {{"NO SCALE", 0}, {"MANUAL SET", 0}}, 0},
        {RES_GRAPH1,
         GRAPH1_ZOOM_V,
         {{"x1", 4096}, {"x2", 2048}, {"x4", 1024}, {"x8", 512}, {"x16", 256}, {"x32", 128}, {"x64", 64}},
         0},
        {RES_GRAPH1, GRAPH1_ZOOM_H, {{"1024", 1024}, {"512", 512}, {"256", 256}, {"128", 128}}, 0},
        {RES_OSCI1,
         OSCI1_ZOOM_V,
         {{"x1", 4096}, {"x2", 2048}, {"x4", 1024}, {"x8", 512}, {"x16", 256}, {"x32", 128}, {"x64", 64}},
         0},
        {RES_OSCI1, OSCI1_ZOOM_H, {{"1024", 1024}, {"512", 512}, {"256", 256}, {"128", 128}}, 0},
    };
    for (const list_case &l : lists) {
        SCOPED_TRACE(section_of(l.resource, l.control));
        int panel = handle[l.resource];
        int count = -1;
        // The count must match exactly before entries are compared by index.
        ASSERT_EQ(ui_list_count(panel, l.control, &count), UI_OK);
        ASSERT_EQ(count, (int)l.entries.size());
        // The list's data type picks the getter: double lists compare exactly, int lists compare
        // against the value cast to int, e.g. zoom "x2" as 2048.
        bool real = ui_get_data_type(panel, l.control) == UI_TYPE_DOUBLE;
        for (int i = 0; i < count; i++) {
            char label[128] = "";
            ASSERT_EQ(ui_list_get_label(panel, l.control, i, label, sizeof label), UI_OK);
            EXPECT_EQ(label, l.entries[(size_t)i].first) << "entry " << i;
            if (real) {
                double v = 0;
                ASSERT_EQ(ui_list_get_value_double(panel, l.control, i, &v), UI_OK);
                EXPECT_EQ(v, l.entries[(size_t)i].second) << "entry " << i;
            } else {
                int v = 0;
                ASSERT_EQ(ui_list_get_value_int(panel, l.control, i, &v), UI_OK);
                EXPECT_EQ(v, (int)l.entries[(size_t)i].second) << "entry " << i;
            }
        }
        // -2 is neither a valid index nor any expected selection.
        int sel = -2;
        ASSERT_EQ(ui_list_get_index(panel, l.control, &sel), UI_OK);
        EXPECT_EQ(sel, l.selected);
    }
}

TEST_F(Inventory, NumberListsCarryTheirNumbers) {
    // Evaluation modes: 22 entries whose values are their indices.
    int count = 0;
    ASSERT_EQ(ui_list_count(handle[RES_CHAN], CHAN_EVAL_MODE, &count), UI_OK);
    // The index checks at 0 and 21 below depend on exactly 22 entries.
    ASSERT_EQ(count, 22);
    char label[64];
    ASSERT_EQ(ui_list_get_label(handle[RES_CHAN], CHAN_EVAL_MODE, 0, label, sizeof label), UI_OK);
    EXPECT_STREQ(label, "NULL");
    ASSERT_EQ(ui_list_get_label(handle[RES_CHAN], CHAN_EVAL_MODE, 21, label, sizeof label), UI_OK);
    EXPECT_STREQ(label, "raw diff. (wire mode 2)");
    // The value equals the position: entry 5 must carry 5.
    for (int i = 0; i < count; i++) {
        int v = -1;
        ASSERT_EQ(ui_list_get_value_int(handle[RES_CHAN], CHAN_EVAL_MODE, i, &v), UI_OK);
        EXPECT_EQ(v, i);
    }
    // Hold times: labels are their values, and the lists of the channel and
    // application panels are the same.
    for (auto pc : {std::make_pair(RES_CHAN, (int)CHAN_OUTPUT_MIN_ON),
                    std::make_pair(RES_TAB12, (int)TAB12_OUTPUT_MIN_ON)}) {
        // Both casts to int give the two make_pair calls the same type, as one braced list needs.
        int n = 0;
        ASSERT_EQ(ui_list_count(handle[pc.first], pc.second, &n), UI_OK);
        // At least two entries, so the list offers a real choice.
        EXPECT_GE(n, 2);
        for (int i = 0; i < n; i++) {
            int v = -1;
            ASSERT_EQ(ui_list_get_label(handle[pc.first], pc.second, i, label, sizeof label), UI_OK);
            ASSERT_EQ(ui_list_get_value_int(handle[pc.first], pc.second, i, &v), UI_OK);
            // The label must be the decimal text of the value, e.g. value 50 with label "50".
            EXPECT_EQ(std::to_string(v), label);
        }
    }
}

// Visibility and dimming that start-up and the link state build on.
struct state_case {
    // visible and dimmed are 0 or 1, the values ui_get_visible and ui_get_dimmed are expected to
    // return.
    int resource, control;
    int visible, dimmed;
};

TEST_F(Inventory, InitialVisibilityAndDimmingMatchTheStartState) {
    const std::vector<state_case> states = {
        // no link yet: the link buttons dimmed
        {RES_MPANEL, MPANEL_RUN, 1, 1},
        {RES_MPANEL, MPANEL_VIDEO, 1, 1},
        {RES_MPANEL, MPANEL_STOP, 1, 1},
        {RES_MPANEL, MPANEL_SEND, 1, 1},
        {RES_MPANEL, MPANEL_GET, 1, 1},
        {RES_MPANEL, MPANEL_TARGET_RAM, 1, 0},
        // reduced panel set at start, extended settings closed
        {RES_MPANEL, MPANEL_SELECT_CONNECTION, 1, 0},
        {RES_MPANEL, MPANEL_SELECT_RECORDER, 1, 0},
        {RES_MPANEL, MPANEL_SELECT_QDX_PARAM, 1, 0},
        {RES_MPANEL, MPANEL_SELECT_QDX_CONFIG, 1, 0},
        {RES_MPANEL, MPANEL_SELECT_CHAN_A, 0, 0},
        {RES_MPANEL, MPANEL_SELECT_CHAN_B, 0, 0},
        {RES_MPANEL, MPANEL_SELECT_TEACH, 0, 0},
        {RES_MPANEL, MPANEL_SELECT_OSCI, 0, 0},
        {RES_MPANEL, MPANEL_SELECT_GENERAL, 0, 0},
        {RES_MPANEL, MPANEL_SELECT_LINEARISATION, 0, 0},
        {RES_MPANEL, MPANEL_SELECT_HIDDEN1, 0, 0},
        {RES_MPANEL, MPANEL_SELECT_HIDDEN2, 0, 0},
        {RES_MPANEL, MPANEL_SELECT_HIDDEN3, 0, 0},
        {RES_MPANEL, MPANEL_TOOLBAR_FRAME, 0, 0},
        {RES_OSCI1, OSCI1_TOOLBAR_FRAME, 0, 0},
        // connection panel: RS-232 view, password field hidden, confirm dimmed
        {RES_TAB1, TAB1_PORT_LIST, 1, 0},
        {RES_TAB1, TAB1_BAUD_RATE, 1, 0},
        {RES_TAB1, TAB1_ADDRESS_LIST, 0, 0},
        {RES_TAB1, TAB1_TCP_PORT, 0, 0},
        {RES_TAB1, TAB1_PASSWORD, 0, 0},
        {RES_TAB1, TAB1_PASSWORD_FRAME, 0, 0},
        {RES_TAB1, TAB1_DESCRIPTION, 1, 0},
        {RES_TAB1, TAB1_DESCRIPTION_FRAME, 1, 0},
        {RES_TAB1, TAB1_CONFIRM, 1, 1},
        {RES_TAB1, TAB1_CHANGE_BAUD, 1, 1},
        // timer off: its controls dimmed; separate start/stop lists unused
        {RES_CHAN, CHAN_TIMER_INTERVAL, 1, 1},
        {RES_CHAN, CHAN_TIMER_COND, 1, 1},
        {RES_CHAN, CHAN_TIMER_MODE, 1, 1},
        {RES_CHAN, CHAN_EVAL_START_COND, 0, 0},
        {RES_CHAN, CHAN_EVAL_STOP_COND, 0, 0},
        // recorder idle in AUTO LIMITED
        {RES_TAB5, TAB5_INTERVAL, 1, 0},
        {RES_TAB5, TAB5_COUNT, 1, 0},
        {RES_TAB5, TAB5_AUTOSEND_COND, 1, 1},
        {RES_TAB5, TAB5_START, 1, 0},
        {RES_TAB5, TAB5_STOP, 1, 0},
        {RES_TAB5, TAB5_MANUAL_STORE, 0, 0},
        // fastest scan: interval dimmed; transfer window closed
        {RES_TAB7, TAB7_SCAN_INTERVAL, 1, 1},
        {RES_TAB7, TAB7_TRANSFER_GRAPH, 0, 0},
        {RES_TAB7, TAB7_XFER_CLOSE, 0, 0},
        {RES_TAB7, TAB7_XFER_OPEN, 1, 0},
        // nothing checked yet
        {RES_TAB9, TAB9_SEND, 1, 1},
        // scaled output off
        {RES_TAB13, TAB13_SCALE_LIST, 1, 1},
        {RES_TAB13, TAB13_SCALE, 1, 1},
        {RES_TAB13, TAB13_PERCENTAGE, 1, 1},
        // stripchart shown, oscillograph screens and alternative displays hidden
        {RES_GRAPH1, GRAPH1_STRIPCHART, 1, 0},
        {RES_GRAPH1, GRAPH1_OSCI_A, 0, 0},
        {RES_GRAPH1, GRAPH1_OSCI_B, 0, 0},
        {RES_GRAPH1, GRAPH1_FILTERED_A, 0, 0},
        {RES_GRAPH1, GRAPH1_DERIVATED_B, 0, 0},
        {RES_GRAPH3, GRAPH3_VALUE_1, 0, 0},
        // measuring cursors off
        {RES_OSCI1, OSCI1_CURSOR1_X, 1, 1},
        {RES_OSCI1, OSCI1_DELTA_Y, 1, 1},
    };
    for (const state_case &s : states) {
        SCOPED_TRACE(section_of(s.resource, s.control));
        // -1 is neither 0 nor 1, so a value the getter did not write cannot pass.
        int vis = -1, dim = -1;
        // A failed query ends the whole test, not only this entry.
        ASSERT_EQ(ui_get_visible(handle[s.resource], s.control, &vis), UI_OK);
        ASSERT_EQ(ui_get_dimmed(handle[s.resource], s.control, &dim), UI_OK);
        EXPECT_EQ(vis, s.visible);
        EXPECT_EQ(dim, s.dimmed);
    }
}

TEST_F(Inventory, DefaultValuesAreSensibleBeforeAnySettingsFileExists) {
    char text[64] = "";
    ASSERT_EQ(ui_get_text(handle[RES_TAB1], TAB1_TCP_PORT, text, sizeof text), UI_OK);
    EXPECT_STREQ(text, "50000");
    int v = -1;
    ASSERT_EQ(ui_get_int(handle[RES_TAB1], TAB1_BAUD_RATE, &v), UI_OK);
    // Index 4 in the baud-rate list checked in ListsHoldTheEntries…
    EXPECT_EQ(v, 4); // 115200 bit/s
    ASSERT_EQ(ui_get_int(handle[RES_MPANEL], MPANEL_TARGET_RAM, &v), UI_OK);
    EXPECT_EQ(v, 1);
    ASSERT_EQ(ui_get_int(handle[RES_GRAPH1], GRAPH1_TRACE_A_VALUE, &v), UI_OK);
    EXPECT_EQ(v, 1);
    ASSERT_EQ(ui_get_int(handle[RES_GRAPH1], GRAPH1_TRACE_A_RAW, &v), UI_OK);
    EXPECT_EQ(v, 0);
    double d = -1;
    ASSERT_EQ(ui_get_double(handle[RES_GRAPH1], GRAPH1_PROGRESS, &d), UI_OK);
    EXPECT_EQ(d, 100.0);
    ASSERT_EQ(ui_get_double(handle[RES_TAB13], TAB13_PERCENTAGE, &d), UI_OK);
    EXPECT_EQ(d, 100.0);
    ASSERT_EQ(ui_get_double(handle[RES_OSCI1], OSCI1_VWIN_END, &d), UI_OK);
    EXPECT_EQ(d, 100.0);
    ASSERT_EQ(ui_get_double(handle[RES_OSCI1], OSCI1_VWIN_START, &d), UI_OK);
    EXPECT_EQ(d, 0.0);

    // The timer switch stores -1 when on, as the timer arithmetic expects.
    ASSERT_EQ(ui_set_int(handle[RES_CHAN], CHAN_TIMER_ON, -1), UI_OK);
    ASSERT_EQ(ui_get_int(handle[RES_CHAN], CHAN_TIMER_ON, &v), UI_OK);
    EXPECT_EQ(v, -1);
    // Put back to 0 because the panel is shared with the other tests of the suite.
    ASSERT_EQ(ui_set_int(handle[RES_CHAN], CHAN_TIMER_ON, 0), UI_OK);

    // The connection panel's width in the reduced view spans four selector buttons.
    int top, left, w, h;
    // Read from the shared main window as loaded; the views test widened a separate copy only.
    ASSERT_EQ(ui_get_ctrl_geometry(handle[RES_MPANEL], MPANEL_SELECT_CONNECTION, &top, &left, &w, &h), UI_OK);
    EXPECT_EQ(w, 258);

    // The demonstration timer waits for a help screen; its interval is a
    // property of the resource.
    std::string timer = section_of(RES_GRAPH3, GRAPH3_TIMER);
    // The default true makes a missing Enabled key fail as well as an explicit true.
    EXPECT_FALSE(bool_key(doc, timer, "Enabled", true));
    double interval = 0;
    // 1 means the key was found and read.
    ASSERT_EQ(ini_get_double(doc, timer.c_str(), "Interval", &interval), 1);
    EXPECT_GT(interval, 0.0);
    // The interval must be positive and no more than 0.2.
    EXPECT_LE(interval, 0.2);
}

TEST_F(Inventory, ChildPanelsFitWhereTheProgramPlacesThem) {
    struct place {
        int resource, top, left;
    };
    // These tabs sit at the normal tab origin; the three below sit at the origin of the
    // extended-settings tabs.
    const int tab_res[] = {RES_TAB1, RES_CHAN, RES_TAB4,  RES_TAB5,  RES_TAB6,
                           RES_TAB7, RES_TAB9, RES_TAB12, RES_TAB13, RES_TAB14};
    std::vector<place> places;
    for (int r : tab_res)
        places.push_back({r, UIR_TAB_TOP, UIR_TAB_LEFT});
    for (int r : {RES_TAB8, RES_TAB10, RES_TAB11})
        places.push_back({r, UIR_TAB_TOP_HIDDEN, UIR_TAB_LEFT});
    for (int r : {RES_GRAPH1, RES_GRAPH2, RES_GRAPH3})
        places.push_back({r, UIR_GRAPH_TOP, UIR_GRAPH_LEFT});
    // top and left are reused as scratch; only the sizes are checked.
    int top, left, mw, mh;
    ASSERT_EQ(ui_get_panel_geometry(mpanel_h, &top, &left, &mw, &mh), UI_OK);
    EXPECT_EQ(mw, UIR_MAIN_WIDTH);
    EXPECT_EQ(mh, UIR_MAIN_HEIGHT);
    for (const place &p : places) {
        int w, h;
        ASSERT_EQ(ui_get_panel_geometry(handle[p.resource], &top, &left, &w, &h), UI_OK);
        // A child panel placed at (p.top, p.left) must end at or before the main window's right
        // and bottom edges.
        EXPECT_LE(p.left + w, mw) << "panel " << p.resource;
        EXPECT_LE(p.top + h, mh) << "panel " << p.resource;
        // The tab panels leave the graph panels' column free.
        if (p.left == UIR_TAB_LEFT) {
            // Only tabs at UIR_TAB_LEFT must end where the graph column begins. The graph panels
            // start at that column.
            EXPECT_LE(p.left + w, UIR_GRAPH_LEFT) << "panel " << p.resource;
        }
    }
    // Nothing of the main window that matters hides behind a child panel.
    rect tabs{UIR_TAB_TOP, UIR_TAB_LEFT, UIR_GRAPH_LEFT - UIR_TAB_LEFT, mh - UIR_TAB_TOP};
    rect graphs{UIR_GRAPH_TOP, UIR_GRAPH_LEFT, mw - UIR_GRAPH_LEFT, mh - UIR_GRAPH_TOP};
    int n = ui_control_count(mpanel_h);
    for (int i = 0; i < n; i++) {
        int c = ui_control_at(mpanel_h, i);
        // Decorations may lie under child panels; every other control is checked whether visible
        // or not.
        if (ui_get_kind(mpanel_h, c) == UI_KIND_DECORATION) continue;
        rect r{};
        ui_get_ctrl_geometry(mpanel_h, c, &r.top, &r.left, &r.width, &r.height);
        EXPECT_FALSE(r.overlaps(graphs)) << "main window control " << c << " lies under the graph panels";
        // The three extended selector buttons may lie inside the tab area but must end at or above
        // the top of the extended tabs.
        bool extended =
            c == MPANEL_SELECT_HIDDEN1 || c == MPANEL_SELECT_HIDDEN2 || c == MPANEL_SELECT_HIDDEN3;
        if (!extended) {
            EXPECT_FALSE(r.overlaps(tabs)) << "main window control " << c << " lies under the tabs";
        } else {
            // The extended-settings row sits above the panels it selects.
            EXPECT_LE(r.top + r.height, UIR_TAB_TOP_HIDDEN) << c;
        }
    }
}

} // namespace
