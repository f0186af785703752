/*
 * Tests of the user-interface platform on real widgets (offscreen): the
 * resource loader, the event and poll semantics the link's button check
 * relies on, control values and lists, coalesced display writes, graphs and
 * stripcharts, popups answered by script, timers, files and time.
 */
#include "panels/userif.h"
#include "platform/sys.h"
#include "platform/ui.h"
#include "platform/ui_internal.h"
#include "tests/event_helpers.h"

#include <qcustomplot.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The test resource whose panel 1 every test of the fixture loads.
const std::string uir = std::string(KORVEX_SOURCE_DIR) + "/tests/platform/test_panels.uir";

// One callback call as seen by the test: panel, control, event and first data word.
struct seen_event {
    int panel, control, event, data1;
};
// Filled by every callback below and emptied in SetUp after loading, so events from building the
// panel do not count.
std::vector<seen_event> seen;

// record_cb and panel_cb record the same way and differ only in the value they return: 0 here, 1
// there.
int record_cb(int panel, int control, int event, int data1, int) {
    seen.push_back({panel, control, event, data1});
    return 0;
}

int panel_cb(int panel, int control, int event, int data1, int) {
    seen.push_back({panel, control, event, data1});
    return 1;
}

// What the RUN button's callback did while it "exchanged": the events its
// poll returned.
std::vector<seen_event> polled;
// What the RUN callback does during its commit, set by each test. It is a plain function pointer,
// so tests assign lambdas without captures, and SetUp resets it to null.
void (*run_body)(int panel) = nullptr;

// The body runs only for a commit, so other events of the RUN button are just recorded.
int run_cb(int panel, int control, int event, int data1, int) {
    seen.push_back({panel, control, event, data1});
    if (event == UI_EVENT_COMMIT && run_body) run_body(panel);
    return 0;
}

// Installed as the failure hook: any popup with no scripted answer fails the test that raised it.
void unscripted(int kind, const char *title, const char *text) {
    ADD_FAILURE() << "unscripted popup " << kind << ": " << title << " / " << text;
}

// The widget behind a control, or null for an unknown panel or control id.
QWidget *widget(int panel, int control) {
    ui::control *c = ui::find_control(panel, control);
    return c ? c->body.data() : nullptr;
}

// ui_init runs once for the suite and registers the callbacks by name. Each test then loads
// resource 1 afresh, shows it, processes the resulting events and clears the logs. Popups take
// scripted answers, and unanswered ones fail the test.
class Ui : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(ui_init(0, nullptr), UI_OK);
        ui_register_callback("record_cb", record_cb);
        ui_register_callback("panel_cb", panel_cb);
        ui_register_callback("run_cb", run_cb);
    }
    void SetUp() override {
        p = ui_load_panel(0, uir.c_str(), 1);
        ASSERT_GT(p, 0);
        ui_display_panel(p);
        ui_process_events();
        seen.clear();
        polled.clear();
        run_body = nullptr;
        ui_script_enable(1);
        ui_script_set_failure_hook(unscripted);
    }
    // Scripting is turned off and the panel discarded, so no state of a test reaches the next one.
    void TearDown() override {
        ui_script_enable(0);
        ui_discard_panel(p);
    }
    int p = 0;
};

// ---- loader ----

// A folder of this test process's own for the files the tests write: ctest
// runs the tests of this file in parallel processes, which must not load or
// overwrite each other's files. Removed when the process ends.
const std::string &scratch() {
    // mkdtemp replaces the XXXXXX in place. If it fails, path stays empty and the destructor
    // removes nothing. The static below is built on first use and destroyed at process exit. The
    // error_code form keeps the removal from throwing then.
    struct folder {
        std::string path;
        folder() {
            std::string t = ::testing::TempDir() + "/korvex-ui-XXXXXX";
            if (mkdtemp(t.data())) path = t;
        }
        ~folder() {
            std::error_code ec;
            if (!path.empty()) std::filesystem::remove_all(path, ec);
        }
    };
    static folder f;
    return f.path;
}

// A counter per process gives each written resource its own file name, so cases built in one test
// do not overwrite each other.
std::string write_uir(const std::string &body) {
    static int n = 0;
    std::string path = scratch() + "/bad" + std::to_string(n++) + ".uir";
    std::ofstream(path) << body;
    return path;
}

// Each case must be refused with its own error code and no panel. The unknown parent panel id
// gives UI_ERR_PANEL even though the resource itself is valid.
TEST_F(Ui, LoaderRejectsMissingOrDamagedResources) {
    const std::string panel = "[Panel 1]\nWidth = 100\nHeight = 100\n";
    struct {
        const char *what;
        std::string path;
        int resource;
        int expected;
    } cases[] = {
        {"missing file", "/nonexistent/UserIF.uir", 1, UI_ERR_RESOURCE},
        {"no such panel", uir, 7, UI_ERR_NO_RESOURCE_PANEL},
        {"unknown kind",
         write_uir(panel +
                   "[Panel 1 Control 1]\nKind = \"knob\"\nTop = 1\nLeft = 1\nWidth = 9\nHeight = 9\n"),
         1, UI_ERR_RESOURCE},
        {"control outside the panel",
         write_uir(panel +
                   "[Panel 1 Control 1]\nKind = \"command\"\nTop = 1\nLeft = 95\nWidth = 9\nHeight = 9\n"),
         1, UI_ERR_RESOURCE},
        {"missing geometry", write_uir(panel + "[Panel 1 Control 1]\nKind = \"command\"\n"), 1,
         UI_ERR_RESOURCE},
        {"bad colour",
         write_uir(panel + "[Panel 1 Control 1]\nKind = \"command\"\nTop = 1\nLeft = 1\nWidth = 9\nHeight = "
                           "9\nColor = \"GG0000\"\n"),
         1, UI_ERR_RESOURCE},
        {"value not a number",
         write_uir(panel + "[Panel 1 Control 1]\nKind = \"numeric\"\nValue = 12abc\nTop = 1\nLeft = 1\nWidth "
                           "= 9\nHeight = 9\n"),
         1, UI_ERR_RESOURCE},
        {"selection beyond the items",
         write_uir(panel + "[Panel 1 Control 1]\nKind = \"ring\"\nItem 1 = \"a\"\nSelected = 3\nTop = "
                           "1\nLeft = 1\nWidth = 9\nHeight = 9\n"),
         1, UI_ERR_RESOURCE},
        {"panel without size", write_uir("[Panel 1]\nWidth = 100\n"), 1, UI_ERR_RESOURCE},
    };
    for (auto &c : cases)
        EXPECT_EQ(ui_load_panel(0, c.path.c_str(), c.resource), c.expected) << c.what;
    EXPECT_EQ(ui_load_panel(12345, uir.c_str(), 2), UI_ERR_PANEL) << "unknown parent";
}

// Checks the control count, each control's kind and the initial values from the resource. A ring
// reports the value of its selected entry, not its index.
TEST_F(Ui, LoaderBuildsEveryKindWithItsInitialState) {
    EXPECT_EQ(ui_panel_resource(p), 1);
    EXPECT_EQ(ui_control_count(p), 22);
    const int kinds[][2] = {{2, UI_KIND_COMMAND}, {4, UI_KIND_NUMERIC},     {7, UI_KIND_STRING},
                            {8, UI_KIND_RING},    {10, UI_KIND_LISTBOX},    {11, UI_KIND_TEXTBOX},
                            {12, UI_KIND_TABLE},  {13, UI_KIND_SWITCH},     {14, UI_KIND_CHECKBOX},
                            {15, UI_KIND_LED},    {16, UI_KIND_TOGGLE},     {17, UI_KIND_MESSAGE},
                            {18, UI_KIND_GRAPH},  {19, UI_KIND_STRIPCHART}, {20, UI_KIND_CANVAS},
                            {21, UI_KIND_TIMER},  {22, UI_KIND_SLIDER}};
    for (auto &k : kinds)
        EXPECT_EQ(ui_get_kind(p, k[0]), k[1]) << "control " << k[0];
    EXPECT_EQ(ui_get_kind(p, 99), UI_ERR_CONTROL);
    EXPECT_EQ(ui_get_kind(9999, 2), UI_ERR_PANEL);

    int v = 0;
    EXPECT_EQ(ui_get_int(p, 5, &v), UI_OK);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(ui_get_int(p, 8, &v), UI_OK);
    EXPECT_EQ(v, 4) << "ring reports the selected entry's value";
    int lines = 0;
    ui_textbox_line_count(p, 11, &lines);
    EXPECT_EQ(lines, 2);

    // A child panel with a title strip, placed by the program.
    int child = ui_load_panel(p, uir.c_str(), 2);
    ASSERT_GT(child, 0);
    EXPECT_EQ(ui_set_panel_pos(child, 119, 8), UI_OK);
    int top, left, w, h;
    ui_get_panel_geometry(child, &top, &left, &w, &h);
    EXPECT_EQ(top, 119);
    EXPECT_EQ(left, 8);
    EXPECT_EQ(w, 200);
    ui_discard_panel(p); // discards the child with it
    EXPECT_EQ(ui_panel_resource(child), UI_ERR_PANEL);
    p = ui_load_panel(0, uir.c_str(), 1);
}

// Names come from the controls' labels. The ring has no name of its own but a Label relation to
// its caption.
TEST_F(Ui, AccessibleNamesComeFromLabels) {
    char name[64];
    ASSERT_EQ(ui_get_accessible_name(p, 8, name, sizeof name), UI_OK);
    EXPECT_STREQ(name, "Baud rate");
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(widget(p, 2));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), QString("RUN"));

    // A read-only display reads as its caption with what it shows as value.
    ui_set_int(p, 4, 1234);
    ui_flush_displays();
    QAccessibleInterface *display = QAccessible::queryAccessibleInterface(widget(p, 4));
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->text(QAccessible::Name), QString("Raw A"));
    EXPECT_EQ(display->text(QAccessible::Value), QString("1234"));

    // A field is labelled by its caption.
    QAccessibleInterface *ring = QAccessible::queryAccessibleInterface(widget(p, 8));
    ASSERT_NE(ring, nullptr);
    auto labels = ring->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].first->text(QAccessible::Name), QString("Baud rate"));
}

// Uses the program's own resource file. The status text "Sending data ... Done." has 22
// characters, and characters 8 to 12 are "data".
TEST_F(Ui, DisplaysOfferWhatTheyShowThroughTheTextAndValueInterfaces) {
    // The numerics panel of the program: status line, a live value and the
    // analog output level, as the accessibility bridge reads them.
    const std::string program_uir = std::string(KORVEX_SOURCE_DIR) + "/data/UserIF.uir";
    const int numerics = ui_load_panel(0, program_uir.c_str(), RES_GRAPH1);
    ASSERT_GT(numerics, 0);
    ui_set_text(numerics, GRAPH1_STATUS, "Sending data ... Done.");
    ui_set_double(numerics, GRAPH1_ANAOUT_LEVEL, 37.0);
    ui_flush_displays();
    QAccessibleInterface *status = QAccessible::queryAccessibleInterface(widget(numerics, GRAPH1_STATUS));
    ASSERT_NE(status, nullptr);
    QAccessibleTextInterface *text = status->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 22);
    EXPECT_EQ(text->text(0, text->characterCount()), QString("Sending data ... Done."));
    EXPECT_EQ(text->text(8, 12), QString("data"));
    EXPECT_EQ(status->valueInterface(), nullptr) << "a text display has no number to offer";

    QAccessibleInterface *level =
        QAccessible::queryAccessibleInterface(widget(numerics, GRAPH1_ANAOUT_LEVEL));
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->valueInterface(), nullptr);
    EXPECT_DOUBLE_EQ(level->valueInterface()->currentValue().toDouble(), 37.0);
    ASSERT_NE(level->textInterface(), nullptr);
    EXPECT_EQ(level->textInterface()->text(0, level->textInterface()->characterCount()),
              level->text(QAccessible::Value));
    // The same text interface, read again after an empty write, reports zero characters: it reads
    // the display's current text.
    ui_set_text(numerics, GRAPH1_STATUS, "");
    ui_flush_displays();
    EXPECT_EQ(text->characterCount(), 0);
    ui_discard_panel(numerics);
}

// A value set through the accessibility bridge must update the model and fire exactly one commit,
// like a typed entry confirmed by the user.
TEST_F(Ui, FieldSetThroughAccessibilityCommitsLikeAConfirmedEntry) {
    ui_set_text(p, 23, "COM1");
    ui_flush_displays();
    seen.clear();
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(widget(p, 23));
    ASSERT_NE(field, nullptr);
    field->setText(QAccessible::Value, "COM9");
    ui_process_events();
    char t[16];
    ui_get_text(p, 23, t, sizeof t);
    EXPECT_STREQ(t, "COM9") << "the program reads what the field shows";
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].event, UI_EVENT_COMMIT);

    // The editable-text route of the bridge does the same.
    ASSERT_NE(field->editableTextInterface(), nullptr);
    // Replaces character 3, the "9" of "COM9", giving "COM4" and a second commit.
    field->editableTextInterface()->replaceText(3, 4, "4");
    ui_process_events();
    ui_get_text(p, 23, t, sizeof t);
    EXPECT_STREQ(t, "COM4");
    EXPECT_EQ(seen.size(), 2u);

    // The program's own writes commit nothing.
    ui_set_text(p, 23, "COM5");
    ui_flush_displays();
    ui_process_events();
    EXPECT_EQ(seen.size(), 2u);
}

// ---- events ----

TEST_F(Ui, TopLevelCommitIsNotPendingForItsOwnCallback) {
    run_body = [](int) {
        int pp, cc;
        int kind = ui_poll_event(&pp, &cc);
        polled.push_back({pp, cc, kind, 0});
    };
    QTest::mouseClick(widget(p, 2), Qt::LeftButton);
    ASSERT_EQ(polled.size(), 1u);
    EXPECT_EQ(polled[0].event, 0) << "the RUN press itself must not come back from the poll";
}

// While the RUN callback polls in a loop, a STOP click arrives 5 ms later. STOP's callback must
// run, the poll must return the STOP commit once, and a second poll must return nothing.
TEST_F(Ui, CommitDuringNestedProcessingIsDispatchedAndPending) {
    // The RUN callback polls like an exchange loop while the user presses
    // STOP: STOP's callback runs, and the poll reports the press once.
    run_body = [](int panel) {
        // The lambda cannot capture, so the panel id is passed to the delayed click through a
        // static.
        static int the_panel;
        the_panel = panel;
        ui_call_later(
            5, [](void *) { QTest::mouseClick(widget(the_panel, 3), Qt::LeftButton); }, nullptr);
        // The two-second bound ends the loop if the click never comes, and the size check below
        // then fails instead of the test hanging.
        double end = sys_timer() + 2.0;
        while (sys_timer() < end) {
            int pp = 0, cc = 0;
            int kind = ui_poll_event(&pp, &cc);
            if (kind) {
                polled.push_back({pp, cc, kind, 0});
                break;
            }
            ui_wait_events(0.001);
        }
        int pp, cc;
        EXPECT_EQ(ui_poll_event(&pp, &cc), 0) << "reported once only";
    };
    QTest::mouseClick(widget(p, 2), Qt::LeftButton);
    ASSERT_EQ(polled.size(), 1u);
    EXPECT_EQ(polled[0].event, UI_EVENT_COMMIT);
    EXPECT_EQ(polled[0].panel, p);
    EXPECT_EQ(polled[0].control, 3);
    int stop_commits = 0;
    for (auto &e : seen)
        if (e.control == 3 && e.event == UI_EVENT_COMMIT) stop_commits++;
    EXPECT_EQ(stop_commits, 1) << "STOP's own callback ran as well";
}

// A user event posted during the callback is polled there. A second one left unread must not
// appear in the poll of the next top-level press.
TEST_F(Ui, PostedUserEventIsPolledAndStaleEventsDoNotLeak) {
    run_body = [](int panel) {
        ui_post_user_event(panel, 3);
        int pp = 0, cc = 0;
        int kind = ui_poll_event(&pp, &cc);
        polled.push_back({pp, cc, kind, 0});
        ui_post_user_event(panel, 3); // left unread on purpose
    };
    QTest::mouseClick(widget(p, 2), Qt::LeftButton);
    ASSERT_EQ(polled.size(), 1u);
    EXPECT_EQ(polled[0].event, UI_EVENT_USER);
    EXPECT_EQ(polled[0].control, 3);

    // The next top-level press starts afresh.
    run_body = [](int) {
        int pp, cc;
        polled.push_back({0, 0, ui_poll_event(&pp, &cc), 0});
    };
    QTest::mouseClick(widget(p, 2), Qt::LeftButton);
    ASSERT_EQ(polled.size(), 2u);
    EXPECT_EQ(polled[1].event, 0);
}

// The program answers right clicks and F1 with help in one place: a hook
// that sees real mouse and key input before any callback and may consume it.
std::vector<seen_event> hooked;
// Consumes right clicks and F1 by returning nonzero, and lets every other event through to the
// callback.
int help_like_hook(int panel, int control, int event, int data1, int) {
    hooked.push_back({panel, control, event, data1});
    return event == UI_EVENT_RIGHT_CLICK || (event == UI_EVENT_KEYPRESS && data1 == UI_KEY_F1);
}

// The hook must see real mouse and key input before any callback. Events it consumes must never
// reach the callback.
TEST_F(Ui, EventHookSeesInputFirstAndMayConsumeIt) {
    hooked.clear();
    ui_set_event_hook(help_like_hook);
    QTest::mouseClick(widget(p, 3), Qt::RightButton);
    QTest::keyClick(widget(p, 3), Qt::Key_F1);
    ASSERT_EQ(hooked.size(), 2u);
    EXPECT_EQ(hooked[0].control, 3);
    EXPECT_EQ(hooked[0].event, UI_EVENT_RIGHT_CLICK);
    EXPECT_EQ(hooked[1].event, UI_EVENT_KEYPRESS);
    EXPECT_EQ(hooked[1].data1, UI_KEY_F1);
    EXPECT_TRUE(seen.empty()) << "consumed events must not reach the callback";

    // A dimmed control's right click still reaches the hook (help on why a
    // button is dimmed is what the user wants then).
    hooked.clear();
    // The control is dimmed only for the click and undimmed at once, so the later clicks reach an
    // enabled control.
    ui_set_dimmed(p, 3, 1);
    ui_flush_displays();
    QTest::mouseClick(widget(p, 3), Qt::RightButton);
    ui_set_dimmed(p, 3, 0);
    ASSERT_EQ(hooked.size(), 1u);
    EXPECT_EQ(hooked[0].control, 3);

    // Events the hook lets pass reach the callback as before.
    EXPECT_EQ(ui_simulate_event(p, 3, UI_EVENT_LEFT_CLICK, 0, 0), 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].event, UI_EVENT_LEFT_CLICK);
    // A control without a callback still reaches the hook.
    hooked.clear();
    EXPECT_EQ(ui_simulate_event(p, 17, UI_EVENT_RIGHT_CLICK, 0, 0), 1);
    EXPECT_EQ(hooked.size(), 1u);

    // With the hook removed, the same right click reaches the callback again.
    ui_set_event_hook(nullptr);
    seen.clear();
    QTest::mouseClick(widget(p, 3), Qt::RightButton);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].event, UI_EVENT_RIGHT_CLICK);
}

// A text box starts without wrapping and switches both ways. A command button is refused with a
// kind error.
TEST_F(Ui, TextBoxWrapsLongLinesOnRequest) {
    auto *t = qobject_cast<QPlainTextEdit *>(widget(p, 11));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->lineWrapMode(), QPlainTextEdit::NoWrap); // logs keep their lines
    EXPECT_EQ(ui_textbox_set_wrap(p, 11, 1), UI_OK);
    EXPECT_EQ(t->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(ui_textbox_set_wrap(p, 11, 0), UI_OK);
    EXPECT_EQ(t->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(ui_textbox_set_wrap(p, 3, 1), UI_ERR_KIND);
}

// No dispatch is running at the start. A simulated top-level commit, like a real one, runs the
// callback without being queued for the poll. An unknown control is refused.
TEST_F(Ui, SimulatedEventsFollowTheSameRules) {
    EXPECT_EQ(ui_dispatch_depth(), 0);
    ui_simulate_event(p, 3, UI_EVENT_COMMIT, 0, 0);
    int pp, cc;
    EXPECT_EQ(ui_poll_event(&pp, &cc), 0) << "a top-level commit is not queued";
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().event, UI_EVENT_COMMIT);
    EXPECT_EQ(ui_simulate_event(p, 99, UI_EVENT_COMMIT, 0, 0), UI_ERR_CONTROL);
}

// Right clicks reach a control and the panel itself. Panel events carry control 0, so the filter
// keeps only those. A double click and the close request arrive the same way.
TEST_F(Ui, MouseAndKeyEventsReachTheCallbacks) {
    QTest::mouseClick(widget(p, 17), Qt::RightButton);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().control, 17);
    EXPECT_EQ(seen.back().event, UI_EVENT_RIGHT_CLICK);

    seen.clear();
    QWidget *panel_widget = ui::find_panel(p)->widget;
    QTest::mouseClick(panel_widget, Qt::RightButton, {}, QPoint(590, 390));
    QTest::mouseDClick(panel_widget, Qt::LeftButton, {}, QPoint(590, 390));
    std::vector<int> events;
    for (auto &e : seen)
        if (e.control == 0) events.push_back(e.event);
    EXPECT_NE(std::find(events.begin(), events.end(), UI_EVENT_RIGHT_CLICK), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), UI_EVENT_LEFT_DOUBLE_CLICK), events.end());

    seen.clear();
    // Closing the panel widget only reports the close event; the panel stays visible unless the
    // callback hides it.
    panel_widget->close();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().event, UI_EVENT_CLOSE);
    EXPECT_EQ(ui_panel_visible(p), 1) << "closing is the callback's decision";

    seen.clear();
    ASSERT_EQ(ui_set_active_ctrl(p, 3), UI_OK);
    // The posted key goes through the event loop, so the test waits until it reaches the active
    // control's callback.
    ASSERT_EQ(ui_post_key(UI_KEY_ENTER), UI_OK);
    ASSERT_TRUE(wait_until([] { return !seen.empty(); }));
    EXPECT_EQ(seen.back().control, 3);
    EXPECT_EQ(seen.back().event, UI_EVENT_KEYPRESS);
    EXPECT_EQ(seen.back().data1, UI_KEY_ENTER);
}

// After typing and Enter, the model already holds the typed text when the commit is seen. Clicking
// the switch stores its on value, -1, before its commit.
TEST_F(Ui, UserInputUpdatesTheModelBeforeTheCommit) {
    auto *edit = qobject_cast<QLineEdit *>(widget(p, 7));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClicks(edit, "marigold");
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_FALSE(seen.empty());
    char text[32];
    ui_get_text(p, 7, text, sizeof text);
    EXPECT_STREQ(text, "marigold");
    bool committed = false;
    for (auto &e : seen)
        committed |= e.control == 7 && e.event == UI_EVENT_COMMIT;
    EXPECT_TRUE(committed);

    seen.clear();
    QTest::mouseClick(widget(p, 13), Qt::LeftButton);
    int v = 0;
    ui_get_int(p, 13, &v);
    EXPECT_EQ(v, -1) << "switch reports its on value";
    EXPECT_EQ(seen.back().event, UI_EVENT_COMMIT);
}

// Opening the list sends a drop-down event first. The list must then also show the entry inserted
// after the last flush: two entries, not one.
TEST_F(Ui, ComboToldBeforeItsListOpensAndShowsEntriesAddedThen) {
    ASSERT_EQ(ui_make_combo(p, 23, 8), UI_OK);
    ui_list_insert_text(p, 23, -1, "COM1", nullptr);
    ui_flush_displays();
    auto *combo = qobject_cast<QComboBox *>(widget(p, 23));
    ASSERT_NE(combo, nullptr);
    seen.clear();
    ui_list_insert_text(p, 23, -1, "COM2", nullptr); // not flushed yet
    combo->showPopup();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().control, 23);
    EXPECT_EQ(seen.front().event, UI_EVENT_DROP_DOWN);
    EXPECT_EQ(combo->count(), 2) << "the list opens with what the callback left in it";
    combo->hidePopup();
}

// Typed text is committed once on Enter and once more on leaving the field, and is kept exactly as
// typed: "com2" must not be completed to the "COM2" entry.
TEST_F(Ui, TypedComboTextIsCommittedOnceOnEnterAndOnLeaving) {
    ASSERT_EQ(ui_make_combo(p, 23, 8), UI_OK);
    ui_list_insert_text(p, 23, -1, "COM1", nullptr);
    ui_list_insert_text(p, 23, -1, "COM2", nullptr);
    ui_list_set_index(p, 23, 0);
    ui_flush_displays();
    auto *combo = qobject_cast<QComboBox *>(widget(p, 23));
    ASSERT_NE(combo, nullptr);
    auto commits = [] {
        int n = 0;
        for (auto &e : seen)
            n += e.control == 23 && e.event == UI_EVENT_COMMIT;
        return n;
    };
    combo->lineEdit()->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "com2"); // no completion may take it over
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    char text[16];
    ui_get_text(p, 23, text, sizeof text);
    EXPECT_STREQ(text, "com2");
    EXPECT_EQ(commits(), 1);

    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "7");
    widget(p, 7)->setFocus(); // the user moves on without Enter
    ui_get_text(p, 23, text, sizeof text);
    EXPECT_STREQ(text, "7");
    EXPECT_EQ(commits(), 2);
}

// The quit request is raised 1 ms into the loop. The loop then returns UI_OK and the request is
// cleared.
TEST_F(Ui, RunLoopEndsWhenToldToQuit) {
    ui_call_later(
        1, [](void *) { ui_quit_event_loop(); }, nullptr);
    EXPECT_EQ(ui_run_event_loop(), UI_OK);
    EXPECT_EQ(ui_quit_requested(), 0);
}

// Waits for three ticks, then suspends timers and watches 0.1 s with no new tick. After resuming,
// ticks must come again. An interval of 0 is refused, and so is enabling a timer on a numeric.
TEST_F(Ui, TimersTickAndCanBeSuspended) {
    auto ticks = [] {
        int n = 0;
        for (auto &e : seen)
            n += e.event == UI_EVENT_TIMER_TICK;
        return n;
    };
    ASSERT_EQ(ui_set_timer_enabled(p, 21, 1), UI_OK);
    EXPECT_TRUE(wait_until([&] { return ticks() >= 3; }));
    ui_suspend_timers();
    int before = ticks();
    double end = sys_timer() + 0.1;
    while (sys_timer() < end)
        ui_wait_events(0.01);
    EXPECT_EQ(ticks(), before);
    ui_resume_timers();
    EXPECT_TRUE(wait_until([&] { return ticks() > before; }));
    ui_set_timer_enabled(p, 21, 0);
    EXPECT_EQ(ui_set_timer_interval(p, 21, 0), UI_ERR_ARGUMENT);
    EXPECT_EQ(ui_set_timer_enabled(p, 4, 1), UI_ERR_KIND);
}

// ---- values ----

TEST_F(Ui, ValuesByKind) {
    int i = 0;
    double d = 0;
    char t[64];
    EXPECT_EQ(ui_set_int(p, 4, 4095), UI_OK);
    EXPECT_EQ(ui_get_int(p, 4, &i), UI_OK);
    EXPECT_EQ(i, 4095);
    EXPECT_EQ(ui_set_double(p, 4, 12.9), UI_OK);
    ui_get_int(p, 4, &i);
    EXPECT_EQ(i, 12) << "integer numerics truncate";
    EXPECT_EQ(ui_set_double(p, 6, 1.25), UI_OK);
    ui_get_double(p, 6, &d);
    EXPECT_DOUBLE_EQ(d, 1.25);
    EXPECT_EQ(ui_set_int(p, 5, 500), UI_OK) << "a value beyond the entry range is kept, not coerced";
    ui_get_int(p, 5, &i);
    EXPECT_EQ(i, 500);
    EXPECT_EQ(ui_set_text(p, 5, "42"), UI_OK);
    ui_get_int(p, 5, &i);
    EXPECT_EQ(i, 42);
    EXPECT_EQ(ui_set_text(p, 5, "4x"), UI_ERR_ARGUMENT);

    EXPECT_EQ(ui_set_text(p, 7, "COM7"), UI_OK);
    EXPECT_EQ(ui_get_text(p, 7, t, 4), UI_OK);
    EXPECT_STREQ(t, "COM") << "copies at most size - 1 bytes";
    EXPECT_EQ(ui_set_int(p, 7, 3), UI_ERR_KIND);

    EXPECT_EQ(ui_set_int(p, 8, 1), UI_OK);
    ui_get_int(p, 8, &i);
    EXPECT_EQ(i, 1);
    int index;
    ui_list_get_index(p, 8, &index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(ui_set_int(p, 8, 3), UI_ERR_NOT_FOUND) << "no entry carries 3";
    ui_get_int(p, 8, &i);
    EXPECT_EQ(i, 1) << "selection unchanged";

    EXPECT_EQ(ui_set_text(p, 9, "00FF*"), UI_OK);
    ui_get_text(p, 9, t, sizeof t);
    EXPECT_STREQ(t, "00FF*");
    EXPECT_EQ(ui_set_double(p, 10, 1.5), UI_OK);
    ui_list_get_index(p, 10, &index);
    EXPECT_EQ(index, 1);

    // Set and read pairs for the on/off kinds. The switch stores any nonzero value as its on
    // value, -1, so 5 reads back as -1. The checkbox stores 9 as 1.
    const struct {
        int control, set, get;
    } on_off[] = {{13, -1, -1}, {13, 0, 0}, {13, 5, -1}, {14, 1, 1}, {14, 9, 1}, {15, 1, 1}, {16, 0, 0}};
    for (auto &c : on_off) {
        ui_set_int(p, c.control, c.set);
        ui_get_int(p, c.control, &i);
        EXPECT_EQ(i, c.get) << "control " << c.control << " set " << c.set;
    }

    ui_set_text(p, 17, "Stopped.");
    ui_get_text(p, 17, t, sizeof t);
    EXPECT_STREQ(t, "Stopped.");
}

// Dimming, visibility, width, label and colour each read back as set. A colour above 24 bits is
// refused. A string control then becomes a combo box and another a password field whose length
// limit also cuts program writes: 13 characters stored as the first 10.
TEST_F(Ui, AttributesAndConversions) {
    int v;
    ui_set_dimmed(p, 2, 1);
    ui_get_dimmed(p, 2, &v);
    EXPECT_EQ(v, 1);
    EXPECT_FALSE(widget(p, 2)->isEnabled());
    ui_set_visible(p, 3, 0);
    ui_get_visible(p, 3, &v);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(ui_set_ctrl_width(p, 2, 258), UI_OK);
    int top, left, w, h;
    ui_get_ctrl_geometry(p, 2, &top, &left, &w, &h);
    EXPECT_EQ(w, 258);
    EXPECT_EQ(widget(p, 2)->width(), 258);
    ui_set_label(p, 2, "PAUSE");
    EXPECT_EQ(qobject_cast<QAbstractButton *>(widget(p, 2))->text(), QString("PAUSE"));
    ui_set_color(p, 2, 0xFF0000);
    ui_get_color(p, 2, &v);
    EXPECT_EQ(v, 0xFF0000);
    EXPECT_EQ(ui_set_color(p, 2, 0x1000000), UI_ERR_ARGUMENT);

    // A string control becomes a combo box (MRU port list) or a password field.
    ASSERT_EQ(ui_make_combo(p, 23, 8), UI_OK);
    EXPECT_EQ(ui_get_kind(p, 23), UI_KIND_COMBO);
    ui_list_insert_text(p, 23, -1, "COM1", nullptr);
    ui_list_insert_text(p, 23, 0, "COM7", nullptr);
    ui_list_set_index(p, 23, 0);
    char t[16];
    ui_get_text(p, 23, t, sizeof t);
    EXPECT_STREQ(t, "COM7");
    ASSERT_EQ(ui_make_password(p, 7, '*', 10), UI_OK);
    EXPECT_EQ(ui_get_kind(p, 7), UI_KIND_PASSWORD);
    EXPECT_EQ(qobject_cast<QLineEdit *>(widget(p, 7))->echoMode(), QLineEdit::Password);
    EXPECT_EQ(qobject_cast<QLineEdit *>(widget(p, 7))->maxLength(), 10);
    EXPECT_EQ(ui_make_password(p, 4, '*', 10), UI_ERR_KIND);
    // A program write holds no more than the keyboard could type.
    ASSERT_EQ(ui_set_text(p, 7, "0123456789abc"), UI_OK);
    ui_get_text(p, 7, t, sizeof t);
    EXPECT_STREQ(t, "0123456789");
}

// Entries E0 to E4 hold 0 to 40 and E3 is selected. Inserting "top" at 0 moves the selection to
// index 4. Deleting 2 entries from index 1 removes E0 and E1, leaving top, E2, E3, E4 with E3 at
// index 2 and value 30. Deleting from index 2 with a count of -1 removes the rest, leaving 2
// entries.
TEST_F(Ui, ListEditingKeepsTheSelectionOnItsEntry) {
    int n, index;
    ui_list_clear(p, 8);
    ui_list_get_index(p, 8, &index);
    EXPECT_EQ(index, -1);
    int v;
    EXPECT_EQ(ui_get_int(p, 8, &v), UI_ERR_INDEX) << "an empty ring has no value";
    for (int i = 0; i < 5; i++) {
        char label[8];
        std::snprintf(label, sizeof label, "E%d", i);
        ui_list_insert_int(p, 8, -1, label, i * 10);
    }
    ui_list_count(p, 8, &n);
    EXPECT_EQ(n, 5);
    ui_list_set_index(p, 8, 3);
    ui_list_insert_int(p, 8, 0, "top", -5);
    ui_list_get_index(p, 8, &index);
    EXPECT_EQ(index, 4) << "selection moves with its entry";
    ui_list_delete(p, 8, 1, 2);
    ui_list_get_index(p, 8, &index);
    EXPECT_EQ(index, 2);
    ui_get_int(p, 8, &v);
    EXPECT_EQ(v, 30);
    EXPECT_EQ(ui_list_find_label(p, 8, 0, "E4", &index), UI_OK);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(ui_list_find_value_int(p, 8, 0, 77, &index), UI_ERR_NOT_FOUND);
    EXPECT_EQ(index, -1);
    ui_list_delete(p, 8, 2, -1);
    ui_list_count(p, 8, &n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(ui_list_get_label(p, 8, 5, nullptr, 0), UI_ERR_INDEX);
    EXPECT_EQ(ui_list_insert_text(p, 8, 0, "x", "y"), UI_ERR_KIND) << "integer list takes no text values";
    EXPECT_EQ(ui_list_set_value_double(p, 10, 1, 12.5), UI_OK);
    double d;
    ui_list_get_value_double(p, 10, 1, &d);
    EXPECT_DOUBLE_EQ(d, 12.5);
}

TEST_F(Ui, TextBoxLinesAndScrolling) {
    ui_textbox_clear(p, 11);
    for (int i = 0; i < 20; i++) {
        char line[16];
        std::snprintf(line, sizeof line, "line %d", i);
        ui_textbox_insert_line(p, 11, -1, line);
    }
    ui_textbox_insert_line(p, 11, -1, "FOUND SENSOR\n\"KORVEX\"");
    int n, visible;
    ui_textbox_line_count(p, 11, &n);
    EXPECT_EQ(n, 22) << "a text with a line break becomes two lines";
    ui_textbox_visible_lines(p, 11, &visible);
    EXPECT_GE(visible, 1);
    EXPECT_LT(visible, n);
    ui_textbox_set_first_visible(p, 11, n - visible);
    int first;
    ui_textbox_get_first_visible(p, 11, &first);
    EXPECT_EQ(first, n - visible);
    char line[32];
    ui_textbox_get_line(p, 11, 21, line, sizeof line);
    EXPECT_STREQ(line, "\"KORVEX\"");
}

// rows * 10 + cols being 13 means 1 row and 3 columns. Row 2 and column 4 are out of range, and a
// numeric cell refuses text.
TEST_F(Ui, TableCells) {
    EXPECT_EQ(ui_table_set_double(p, 12, 1, 1, 1.5), UI_OK);
    double d = 0;
    EXPECT_EQ(ui_table_get_double(p, 12, 1, 1, &d), UI_OK);
    EXPECT_DOUBLE_EQ(d, 1.5);
    EXPECT_EQ(ui_table_set_double(p, 12, 2, 1, 0), UI_ERR_INDEX);
    EXPECT_EQ(ui_table_set_double(p, 12, 1, 4, 0), UI_ERR_INDEX);
    EXPECT_EQ(ui_table_set_text(p, 12, 1, 1, "x"), UI_ERR_KIND);
    int rows, cols;
    ui_table_size(p, 12, &rows, &cols);
    EXPECT_EQ(rows * 10 + cols, 13);
}

// ---- coalesced display writes ----

TEST_F(Ui, DisplayWritesReachTheWidgetOncePerFlush) {
    ui_flush_displays();
    auto *label = qobject_cast<QLabel *>(widget(p, 4));
    ASSERT_NE(label, nullptr) << "numeric displays are flat labels, not line edits";
    long before = ui_repaint_count();
    for (int i = 0; i <= 1000; i++)
        ui_set_int(p, 4, i);
    int v;
    ui_get_int(p, 4, &v);
    EXPECT_EQ(v, 1000) << "read back from the model at once";
    EXPECT_NE(label->text(), QString("1000")) << "the widget waits for the flush";
    ASSERT_TRUE(wait_until([&] { return ui_repaint_count() > before; })) << "the flush timer runs by itself";
    EXPECT_EQ(label->text(), QString("1000"));
    EXPECT_EQ(ui_repaint_count(), before + 1) << "a thousand writes, one flush";
}

// ---- graphs and stripcharts ----

TEST_F(Ui, StripchartShowsTheNewestPointsPerScreen) {
    double rows1[4 * 3], rows2[3 * 3];
    for (int i = 0; i < 4; i++)
        for (int t = 0; t < 3; t++)
            rows1[i * 3 + t] = i * 10 + t;
    for (int i = 0; i < 3; i++)
        for (int t = 0; t < 3; t++)
            rows2[i * 3 + t] = 100 + i * 10 + t;
    ASSERT_EQ(ui_strip_append(p, 19, rows1, 12), UI_OK);
    ASSERT_EQ(ui_strip_append(p, 19, rows2, 9), UI_OK);
    double pts[16];
    int n = 0;
    ASSERT_EQ(ui_strip_get_points(p, 19, 2, pts, 16, &n), UI_OK);
    ASSERT_EQ(n, 5);
    const double want[] = {21, 31, 101, 111, 121};
    for (int i = 0; i < 5; i++)
        EXPECT_DOUBLE_EQ(pts[i], want[i]) << i;

    ASSERT_EQ(ui_strip_set_points_per_screen(p, 19, 6000), UI_OK) << "more than the ring held";
    ui_strip_get_points(p, 19, 1, pts, 16, &n);
    EXPECT_EQ(n, 7) << "all points appended so far, in order";
    EXPECT_DOUBLE_EQ(pts[0], 0);
    EXPECT_DOUBLE_EQ(pts[6], 120);

    // Four values do not make whole rows of three. A y range with equal ends is refused. With 24
    // traces, trace 25 is out of range.
    EXPECT_EQ(ui_strip_append(p, 19, rows1, 4), UI_ERR_ARGUMENT) << "not a whole number of rows";
    EXPECT_EQ(ui_strip_set_y_range(p, 19, 5, 5), UI_ERR_ARGUMENT);
    EXPECT_EQ(ui_strip_set_y_range(p, 19, 3800, 4095), UI_OK);
    double lo, hi;
    ui_strip_get_y_range(p, 19, &lo, &hi);
    EXPECT_DOUBLE_EQ(lo, 3800);
    EXPECT_DOUBLE_EQ(hi, 4095);
    ui_strip_clear(p, 19);
    ui_strip_get_points(p, 19, 1, pts, 16, &n);
    EXPECT_EQ(n, 0);
    ASSERT_EQ(ui_strip_set_trace_count(p, 19, 24), UI_OK);
    EXPECT_EQ(ui_strip_set_trace(p, 19, 25, 0, 0, 0, 1), UI_ERR_INDEX);
}

// New points alone repaint only the traces' buffered layer over the cached
// axes and grid: the widget must show the newest points, nothing of the
// points before them, and still its tick labels.
TEST_F(Ui, StripchartRefreshRedrawsTheTracesOverTheCachedAxes) {
    auto *plot = qobject_cast<QCustomPlot *>(widget(p, 19));
    ASSERT_NE(plot, nullptr);
    ASSERT_NE(plot->layer("traces"), nullptr);
    EXPECT_EQ(plot->layer("traces")->mode(), QCPLayer::lmBuffered);
    ASSERT_EQ(ui_strip_set_trace_count(p, 19, 1), UI_OK);
    ASSERT_EQ(ui_strip_set_trace(p, 19, 1, 0xFF0000, UI_LINE_SOLID, UI_PLOT_FAT_LINE, 1), UI_OK);
    ASSERT_EQ(ui_strip_set_y_range(p, 19, 0, 100), UI_OK);
    auto refresh = [] {
        ui_flush_displays();
        ui_process_events();
        ui_process_events();
    };
    refresh(); // the whole plot, axes and grid included
    const QColor red(255, 0, 0);
    // Looks for the trace colour in the column of x = 2, one pixel above or below the value's row,
    // to allow for rounding.
    auto red_at = [&](const QImage &img, double value) {
        const int x = (int)plot->xAxis->coordToPixel(2);
        const int y = (int)plot->yAxis->coordToPixel(value);
        for (int dy = -1; dy <= 1; dy++)
            if (img.pixelColor(x, y + dy) == red) return true;
        return false;
    };
    // Pixels left of the plot area that differ from the background: the
    // y axis tick labels.
    auto label_pixels = [&](const QImage &img) {
        const QRect area = plot->axisRect()->rect();
        const QColor bg = img.pixelColor(1, 1);
        int n = 0;
        for (int y = area.top(); y < area.bottom(); y++)
            for (int x = 2; x < area.left() - 2; x++)
                n += img.pixelColor(x, y) != bg;
        return n;
    };
    const double low[5] = {20, 20, 20, 20, 20}, high[5] = {80, 80, 80, 80, 80};
    ASSERT_EQ(ui_strip_append(p, 19, low, 5), UI_OK);
    refresh();
    QImage img = plot->grab().toImage();
    EXPECT_TRUE(red_at(img, 20));
    EXPECT_FALSE(red_at(img, 80));
    const int labels = label_pixels(img);
    EXPECT_GT(labels, 0);
    ASSERT_EQ(ui_strip_set_y_range(p, 19, 0, 100), UI_OK) << "the same range again";
    ASSERT_EQ(ui_strip_append(p, 19, high, 5), UI_OK);
    refresh();
    img = plot->grab().toImage();
    EXPECT_TRUE(red_at(img, 80));
    EXPECT_FALSE(red_at(img, 20)) << "the old trace is gone from the layer";
    EXPECT_EQ(label_pixels(img), labels) << "axes and tick labels stay as they were";
    auto red_rows = [&](const QImage &pic) {
        const int x = (int)plot->xAxis->coordToPixel(2);
        int n = 0;
        for (int y = 0; y < pic.height(); y++)
            n += pic.pixelColor(x, y) == red;
        return n;
    };
    // Counts red pixels in the column at x = 2: a fat trace covers two rows, a thin one covers one
    // row.
    EXPECT_EQ(red_rows(img), 2) << "a fat trace is two pixels thick";
    ASSERT_EQ(ui_strip_set_trace(p, 19, 1, 0xFF0000, UI_LINE_SOLID, UI_PLOT_THIN_LINE, 1), UI_OK);
    refresh();
    EXPECT_EQ(red_rows(plot->grab().toImage()), 1) << "a thin trace is one pixel thick";
    ASSERT_EQ(ui_strip_set_trace_visible(p, 19, 1, 0), UI_OK);
    refresh();
    EXPECT_FALSE(red_at(plot->grab().toImage(), 80)) << "a hidden trace is not drawn";
    // A new range replots the whole chart: the cached axes must follow.
    const QRect area = plot->axisRect()->rect();
    // Crops the tick label strip left of the plot area, so two grabs can be compared as images.
    auto ticks = [&](const QImage &pic) { return pic.copy(0, area.top(), area.left() - 2, area.height()); };
    const QImage ticks_before = ticks(plot->grab().toImage());
    ASSERT_EQ(ui_strip_set_y_range(p, 19, 0, 5000), UI_OK);
    refresh();
    EXPECT_NE(ticks(plot->grab().toImage()), ticks_before) << "the tick labels of the new range";
}

// Each bar is 104 pixels long with a 2-pixel border on each side, leaving a 100-pixel field on a 0
// to 100 scale. A value v fills v pixels, clamped: 150 fills 100 and -5 fills 0. A vertical bar at
// 25 starts its fill at row 102 - 25 = 77.
TEST_F(Ui, ReadOnlyBarsFillTheirShareFromTheStart) {
    const std::string path = write_uir(
        "[Panel 1]\nWidth = 200\nHeight = 200\n\n"
        "[Panel 1 Control 1]\nKind = \"slider\"\nIndicator = True\nMin = 0.0\nMax = 100.0\n"
        "Top = 10\nLeft = 10\nWidth = 104\nHeight = 12\n\n"
        "[Panel 1 Control 2]\nKind = \"slider\"\nIndicator = True\nVertical = True\nMin = 0.0\n"
        "Max = 100.0\nTop = 30\nLeft = 10\nWidth = 12\nHeight = 104\n");
    const int bars = ui_load_panel(0, path.c_str(), 1);
    ASSERT_GT(bars, 0);
    ui_display_panel(bars);
    // Pixels of the fill colour along the bar's middle line; the field is
    // the bar less 2 pixels on each side: 100 pixels long.
    auto filled = [&](int control, bool vertical, int *first) {
        QWidget *w = widget(bars, control);
        const QImage img = w->grab().toImage();
        const QColor fill = w->palette().color(QPalette::Highlight);
        const int length = vertical ? img.height() : img.width();
        int n = 0;
        *first = -1;
        for (int i = 0; i < length; i++) {
            const QColor c = vertical ? img.pixelColor(img.width() / 2, i) : img.pixelColor(i, img.height() / 2);
            if (c != fill) continue;
            if (*first < 0) *first = i;
            n++;
        }
        return n;
    };
    const struct {
        double value;
        int pixels;
    } cases[] = {{0, 0}, {25, 25}, {100, 100}, {150, 100}, {-5, 0}};
    for (const auto &k : cases) {
        ui_set_double(bars, 1, k.value);
        ui_set_double(bars, 2, k.value);
        ui_flush_displays();
        int first = 0;
        EXPECT_EQ(filled(1, false, &first), k.pixels) << "horizontal at " << k.value;
        if (k.pixels) {
            EXPECT_EQ(first, 2) << "a horizontal bar fills from the left";
        }
        EXPECT_EQ(filled(2, true, &first), k.pixels) << "vertical at " << k.value;
        if (k.pixels) {
            EXPECT_EQ(first, 102 - k.pixels) << "a vertical bar fills from the bottom";
        }
    }
    ui_discard_panel(bars);
}

// Read-only displays paint themselves: flat, outlined, with a line of text
// placed glyph by glyph. The text must sit where the label would put it, in
// the same colour, enabled or dimmed; text that needs a layout (several
// lines) and markup-like text are shown as plain text all the same.
TEST_F(Ui, DisplaysPaintTheirTextWhereTheLabelWould) {
    const std::string path = write_uir(
        "[Panel 1]\nWidth = 300\nHeight = 200\n\n"
        "[Panel 1 Control 1]\nKind = \"numeric\"\nType = \"double\"\nPrecision = 3\nIndicator = True\n"
        "Top = 10\nLeft = 10\nWidth = 120\nHeight = 20\n\n"
        "[Panel 1 Control 2]\nKind = \"string\"\nIndicator = True\nTop = 40\nLeft = 10\nWidth = 240\nHeight = 20\n\n"
        "[Panel 1 Control 3]\nKind = \"string\"\nIndicator = True\nAlign = \"Center\"\nTop = 70\nLeft = 10\n"
        "Width = 120\nHeight = 40\n");
    const int d = ui_load_panel(0, path.c_str(), 1);
    ASSERT_GT(d, 0);
    ui_display_panel(d);
    struct ink {
        QRect box;      // bounding box of the pixels unlike the field, inside the outline
        int pixels;     // how many
        QColor darkest; // the text colour where it is solid
    };
    // Scans inside the 1-pixel outline for pixels unlike the field colour taken at 1,1, growing
    // their bounding box and keeping the darkest one.
    auto ink_of = [](const QImage &img) {
        ink k{QRect(), 0, QColor(255, 255, 255)};
        const QColor field = img.pixelColor(1, 1);
        for (int y = 1; y < img.height() - 1; y++)
            for (int x = 1; x < img.width() - 1; x++) {
                const QColor c = img.pixelColor(x, y);
                if (c == field) continue;
                k.box |= QRect(x, y, 1, 1);
                k.pixels++;
                if (c.lightness() < k.darkest.lightness()) k.darkest = c;
            }
        return k;
    };
    // Whether the outermost ring of pixels is one colour, darker than the field.
    auto outlined = [](const QImage &img) {
        const QColor ring = img.pixelColor(0, 0);
        for (int x = 0; x < img.width(); x++)
            if (img.pixelColor(x, 0) != ring || img.pixelColor(x, img.height() - 1) != ring) return false;
        for (int y = 0; y < img.height(); y++)
            if (img.pixelColor(0, y) != ring || img.pixelColor(img.width() - 1, y) != ring) return false;
        return ring.lightness() < img.pixelColor(1, 1).lightness();
    };
    const struct {
        int control;
        const char *text;
        bool dimmed;
    } cases[] = {
        {1, "-1234.567", false},
        {1, "42.000", true},
        {2, "Reading 130.500000 frames per second.", false},
        {2, "Gr\xe9\xdf" "e \xb5m", false}, // Latin-1: in the font, no shaping
        {3, "AVWa", false},
        {2, "<b>bold</b> <no file selected>", false},
        {3, "two\nlines", false},
        {2, "", false},
    };
    for (const auto &k : cases) {
        if (k.control == 1)
            ui_set_double(d, 1, std::atof(k.text));
        else
            ui_set_text(d, k.control, k.text);
        ui_set_dimmed(d, k.control, k.dimmed);
        ui_flush_displays();
        auto *shown = qobject_cast<QLabel *>(widget(d, k.control));
        ASSERT_NE(shown, nullptr);
        const std::string what = std::string("\"") + k.text + "\"";
        // The cases hold Latin-1 bytes, so the expected text is decoded as Latin-1.
        ASSERT_EQ(shown->text(), QString::fromLatin1(k.text)) << what;
        // A plain label that shows the same text the same way.
        QLabel plain(shown->parentWidget());
        plain.setTextFormat(Qt::PlainText);
        plain.setAlignment(shown->alignment());
        plain.setContentsMargins(shown->contentsMargins());
        plain.setIndent(shown->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2);
        plain.setPalette(shown->palette());
        plain.setFont(shown->font());
        plain.setAutoFillBackground(true);
        plain.setGeometry(shown->geometry().translated(0, 200));
        plain.setText(shown->text());
        plain.setEnabled(shown->isEnabled());
        plain.show();
        const QImage got_image = shown->grab().toImage();
        EXPECT_TRUE(outlined(got_image)) << what;
        const ink got = ink_of(got_image), ref = ink_of(plain.grab().toImage());
        // Both must be blank or both inked. The empty-text case then stops here, since blank
        // images have no box to compare.
        ASSERT_EQ(got.pixels == 0, ref.pixels == 0) << what;
        if (!ref.pixels) continue;
        EXPECT_LE(std::abs(got.box.left() - ref.box.left()), 1) << what << ": left edge of the text";
        EXPECT_LE(std::abs(got.box.right() - ref.box.right()), 1) << what << ": right edge of the text";
        EXPECT_LE(std::abs(got.box.top() - ref.box.top()), 1) << what << ": top of the text";
        EXPECT_LE(std::abs(got.box.bottom() - ref.box.bottom()), 1) << what << ": bottom of the text";
        EXPECT_NEAR(got.pixels, ref.pixels, ref.pixels / 5) << what << ": the amount of ink";
        EXPECT_LE(std::abs(got.darkest.lightness() - ref.darkest.lightness()), 24) << what << ": the text colour";
    }
    ui_discard_panel(d);
}

// While a fast link writes every frame, the screen refreshes at most every
// 100 ms; a write after a quiet spell shows at the next pass of the loop.
TEST_F(Ui, RefreshesComeAtMostTenTimesASecond) {
    auto *label = qobject_cast<QLabel *>(widget(p, 4));
    auto *plot = qobject_cast<QCustomPlot *>(widget(p, 19));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(ui_strip_set_trace_count(p, 19, 1), UI_OK);
    ui_flush_displays();
    QTest::qWait(150); // a quiet spell
    ui_set_int(p, 4, 1);
    ui_process_events();
    ui_process_events();
    EXPECT_EQ(label->text(), QString("1")) << "after a quiet spell a write shows at once";
    QElapsedTimer since;
    since.start();
    const int points = plot->graph(0)->dataCount();
    const double row[1] = {5};
    ui_set_int(p, 4, 2);
    ASSERT_EQ(ui_strip_append(p, 19, row, 1), UI_OK);
    QTest::qWait(40);
    if (since.elapsed() < 90) { // a slow machine may have let the next turn come
        EXPECT_EQ(label->text(), QString("1")) << "the display waits for its turn";
        EXPECT_EQ(plot->graph(0)->dataCount(), points) << "and so does the stripchart";
    }
    ASSERT_TRUE(wait_until([&] { return label->text() == QString("2"); })) << "and then shows";
    EXPECT_GE(since.elapsed(), 90) << "no sooner than its interval";
    EXPECT_GT(plot->graph(0)->dataCount(), points) << "the stripchart with it";
}

// Plot handles grow in creation order. A deleted handle cannot be deleted twice, and -1 deletes
// every plot. The resource has two cursors, so cursor 3 is out of range. A range with its low end
// above its high end is refused. A stripchart is refused as a graph, and null data is refused.
TEST_F(Ui, GraphPlotsCursorsAndAxes) {
    int16_t y[1024];
    for (int i = 0; i < 1024; i++)
        y[i] = (int16_t)(i * 4);
    int h1 = ui_graph_plot_y(p, 18, y, 1024, UI_DATA_I16, UI_PLOT_FAT_LINE, UI_POINT_NONE, UI_LINE_SOLID,
                             0x0000FF);
    int h2 = ui_graph_plot_line(p, 18, 0, 0, 1024, 4096, UI_LINE_DASH, 0xFF0000);
    int h3 = ui_graph_plot_text(p, 18, 10, 4000, "CHAN A", 0x0000FF, UI_COLOR_NONE, 0);
    int h4 = ui_graph_plot_rect(p, 18, 100, 0, 200, 50, UI_COLOR_NONE, 0xDDDDDD);
    EXPECT_GT(h1, 0);
    EXPECT_GT(h2, h1);
    EXPECT_GT(h4, h3);
    int n;
    ui_graph_plot_count(p, 18, &n);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(ui_graph_delete_plot(p, 18, h2), UI_OK);
    EXPECT_EQ(ui_graph_delete_plot(p, 18, h2), UI_ERR_INDEX);
    ui_graph_plot_count(p, 18, &n);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(ui_graph_delete_plot(p, 18, -1), UI_OK);
    ui_graph_plot_count(p, 18, &n);
    EXPECT_EQ(n, 0);

    EXPECT_EQ(ui_graph_set_cursor(p, 18, 1, 923, 0), UI_OK);
    double x, yy;
    ui_graph_get_cursor(p, 18, 1, &x, &yy);
    EXPECT_DOUBLE_EQ(x, 923);
    EXPECT_EQ(ui_graph_set_cursor(p, 18, 3, 0, 0), UI_ERR_INDEX) << "the resource gives two cursors";
    EXPECT_EQ(ui_graph_set_axis_range(p, 18, UI_AXIS_X, 100, 50), UI_ERR_ARGUMENT);
    EXPECT_EQ(ui_graph_set_axis_range(p, 18, UI_AXIS_X, 0, 512), UI_OK);
    double lo, hi;
    ui_graph_get_axis_range(p, 18, UI_AXIS_X, &lo, &hi);
    EXPECT_DOUBLE_EQ(hi, 512);
    EXPECT_EQ(ui_graph_plot_y(p, 19, y, 10, UI_DATA_I16, 0, 0, 0, 0), UI_ERR_KIND)
        << "stripchart is no graph";
    EXPECT_EQ(ui_graph_plot_y(p, 18, nullptr, 10, UI_DATA_I16, 0, 0, 0, 0), UI_ERR_ARGUMENT);
}

// Handles come back in creation order. A curve plotted from y alone gets x values 0 to 4, and the
// point read stops at the count asked for. A line has no points and a curve has no text. Saving to
// a folder that does not exist is a file error.
TEST_F(Ui, GraphPlotsCanBeReadBackAndSaved) {
    double y[5] = {1, 2, 3, 4, 5};
    int curve =
        ui_graph_plot_y(p, 18, y, 5, UI_DATA_DOUBLE, UI_PLOT_FAT_LINE, UI_POINT_NONE, UI_LINE_SOLID, 0);
    int line = ui_graph_plot_line(p, 18, 0, 0, 1, 1, UI_LINE_DASH, 0);
    int above = ui_graph_plot_text_above(p, 18, 2, 0, "Eval. begin", 0, UI_COLOR_NONE, 0);
    int handles[8], n = 0;
    ASSERT_EQ(ui_graph_plot_handles(p, 18, handles, 8, &n), UI_OK);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(handles[0], curve);
    EXPECT_EQ(handles[2], above);
    double xs[8], ys[8];
    ASSERT_EQ(ui_graph_plot_points(p, 18, curve, xs, ys, 8, &n), UI_OK);
    ASSERT_EQ(n, 5);
    EXPECT_EQ(xs[4], 4.0);
    EXPECT_EQ(ys[4], 5.0);
    ASSERT_EQ(ui_graph_plot_points(p, 18, curve, xs, ys, 2, &n), UI_OK);
    EXPECT_EQ(n, 2) << "no more than asked for";
    EXPECT_EQ(ui_graph_plot_points(p, 18, line, xs, ys, 8, &n), UI_ERR_INDEX) << "a line is no curve";
    char text[32];
    ASSERT_EQ(ui_graph_plot_text_of(p, 18, above, text, sizeof text), UI_OK);
    EXPECT_STREQ(text, "Eval. begin");
    EXPECT_EQ(ui_graph_plot_text_of(p, 18, curve, text, sizeof text), UI_ERR_INDEX);
    std::string png = scratch() + "/graph.png";
    ASSERT_EQ(ui_graph_save_image(p, 18, png.c_str()), UI_OK);
    EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
    EXPECT_EQ(ui_graph_save_image(p, 18, "/nonexistent-dir/graph.png"), UI_ERR_FILE);
    ui_graph_delete_plot(p, 18, -1);
}

// Cursor 2 is pressed at x = 512 and released at 600. The move event carries the held left button.
// The commit's data word is the cursor number, and its new x is within 8 of 600 to allow for pixel
// rounding.
TEST_F(Ui, DraggingACursorCommitsItsNumber) {
    ui_graph_set_axis_range(p, 18, UI_AXIS_X, 0, 1024);
    ui_graph_set_cursor(p, 18, 1, 100, 0);
    ui_graph_set_cursor(p, 18, 2, 512, 2000);
    ui_flush_displays();
    QWidget *g = widget(p, 18);
    ui::control *c = ui::find_control(p, 18);
    QCoreApplication::processEvents();
    auto *plot = c->graph->plot;
    plot->replot();
    int px = (int)plot->xAxis->coordToPixel(512), py = g->height() / 2;
    int tx = (int)plot->xAxis->coordToPixel(600);
    QTest::mousePress(g, Qt::LeftButton, {}, QPoint(px, py));
    QMouseEvent move(QEvent::MouseMove, QPointF(tx, py), g->mapToGlobal(QPointF(tx, py)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g, &move);
    QTest::mouseRelease(g, Qt::LeftButton, {}, QPoint(tx, py));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().event, UI_EVENT_COMMIT);
    EXPECT_EQ(seen.back().data1, 2);
    double x, y;
    ui_graph_get_cursor(p, 18, 2, &x, &y);
    EXPECT_NEAR(x, 600, 8);
}

// Control with the left button halves the x range, 1024 to 512. Control with the right button
// doubles it back. A plain right click does not zoom and still reaches the callback as a help
// click.
TEST_F(Ui, ControlClicksZoomAZoomableGraphInAndOut) {
    ASSERT_EQ(ui_graph_set_zoom_enabled(p, 18, 1), UI_OK);
    ui_graph_set_axis_range(p, 18, UI_AXIS_X, 0, 1024);
    ui_flush_displays();
    QCoreApplication::processEvents();
    QWidget *g = widget(p, 18);
    auto *plot = ui::find_control(p, 18)->graph->plot;
    plot->replot();
    const QPoint mid = plot->axisRect()->rect().center();
    double lo, hi;
    QTest::mouseClick(g, Qt::LeftButton, Qt::ControlModifier, mid);
    ui_graph_get_axis_range(p, 18, UI_AXIS_X, &lo, &hi);
    EXPECT_NEAR(hi - lo, 512, 1) << "control with the left button zooms in";
    seen.clear();
    QTest::mouseClick(g, Qt::RightButton, Qt::ControlModifier, mid);
    ui_graph_get_axis_range(p, 18, UI_AXIS_X, &lo, &hi);
    EXPECT_NEAR(hi - lo, 1024, 1) << "control with the right button zooms out";
    for (auto &e : seen)
        EXPECT_NE(e.event, UI_EVENT_RIGHT_CLICK) << "a zoom click asks for no help";
    QTest::mouseClick(g, Qt::RightButton, {}, mid);
    ui_graph_get_axis_range(p, 18, UI_AXIS_X, &lo, &hi);
    EXPECT_NEAR(hi - lo, 1024, 1);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().event, UI_EVENT_RIGHT_CLICK) << "a plain right click still asks for help";
    ui_graph_set_zoom_enabled(p, 18, 0);
}

// The drawing calls succeed on a canvas and fail with a kind error on a stripchart. The saved
// panel image must be larger than 1000 bytes, and the point 10,10 into the canvas must be the cyan
// of the line drawn through it.
TEST_F(Ui, CanvasAndImages) {
    EXPECT_EQ(ui_canvas_clear(p, 20, 0xFFFFFF), UI_OK);
    EXPECT_EQ(ui_canvas_line(p, 20, 2, 10, 30, 10, 0x00FFFF, 2), UI_OK);
    EXPECT_EQ(ui_canvas_text(p, 20, 4, 34, "IN0", 0, 0), UI_OK);
    EXPECT_EQ(ui_canvas_rect(p, 20, 40, 2, 20, 10, 0, 0x0000FF), UI_OK);
    EXPECT_EQ(ui_canvas_line(p, 19, 0, 0, 1, 1, 0, 1), UI_ERR_KIND);
    std::string png = scratch() + "/panel.png";
    ASSERT_EQ(ui_save_panel_image(p, png.c_str()), UI_OK);
    long long size = 0;
    EXPECT_EQ(sys_file_exists(png.c_str(), &size), 1);
    EXPECT_GT(size, 1000);
    QImage img(QString::fromStdString(png));
    QPoint at = widget(p, 20)->geometry().topLeft() + QPoint(10, 10);
    EXPECT_EQ(img.pixelColor(at), QColor(0, 255, 255)) << "the line is on the canvas";
}

// ---- popups ----

std::vector<std::string> failures;
// Keeps only the popup titles, so the test can check which popups failed.
void record_failure(int, const char *title, const char *) {
    failures.push_back(title);
}

// Scripted answers are used in the order queued, one per popup of the matching kind. After six
// popups none is left and the log holds six entries. A popup with no answer, or one whose queued
// answer is of another kind, goes to the failure hook, returns 0, and leaves the queued answer in
// place.
TEST_F(Ui, PopupsTakeScriptedAnswersAndAreLogged) {
    ui_script_confirm(1);
    ui_script_confirm(0);
    ui_script_file("/tmp/params.ini");
    ui_script_file(nullptr);
    ui_script_list(2);
    ui_script_message();
    EXPECT_EQ(ui_confirm_popup("Set as default?", "Do you want"), 1);
    EXPECT_EQ(ui_confirm_popup("Mismatch of versions", "Different"), 0);
    char path[SYS_MAX_PATH];
    EXPECT_EQ(ui_file_select_popup("", "*.ini", "*.ini", "KORVEX-MX4 Parameter File", UI_FILE_SAVE, 1, 1,
                                   path, sizeof path),
              UI_FILE_NEW);
    EXPECT_STREQ(path, "/tmp/params.ini");
    EXPECT_EQ(ui_file_select_popup("", "*.ini", "*.ini", "t", UI_FILE_LOAD, 1, 0, path, sizeof path),
              UI_FILE_CANCELLED);
    const char *labels[] = {"result A (float)", "counter A (short)", "raw A (short)"};
    int index = -1;
    EXPECT_EQ(ui_list_select_popup("Select", "column", labels, 3, &index), 1);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(ui_message_popup("File error!", "No file selected."), 0);
    EXPECT_EQ(ui_script_pending(), 0);
    ASSERT_EQ(ui_popup_log_count(), 6);
    int kind;
    char title[64], text[64];
    ui_popup_log_entry(5, &kind, title, sizeof title, text, sizeof text);
    EXPECT_EQ(kind, UI_POPUP_MESSAGE);
    EXPECT_STREQ(title, "File error!");
    EXPECT_STREQ(text, "No file selected.");

    // A restricted save adds the listed extension.
    ui_script_file("/tmp/record");
    // "record" has no extension, and the save popup restricted to its list adds the first listed
    // one, giving record.csv.
    ui_file_select_popup("", "*.csv", "*.csv;*.txt", "Select record file", UI_FILE_SAVE, 1, 1, path,
                         sizeof path);
    EXPECT_STREQ(path, "/tmp/record.csv");

    // Unscripted or mismatched popups go to the failure hook and are cancelled.
    failures.clear();
    ui_script_set_failure_hook(record_failure);
    EXPECT_EQ(ui_confirm_popup("Unexpected", "question"), 0);
    ui_script_message();
    EXPECT_EQ(ui_confirm_popup("Wrong kind", "question"), 0);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[1], "Wrong kind");
    EXPECT_EQ(ui_script_pending(), 1) << "the message answer stays for a message";
}

// A scripted print path makes printing write a PDF of more than 500 bytes. Without a script the
// print is cancelled and returns 1. Direct saving needs no dialog, and a folder that does not
// exist or an empty path is an error.
TEST_F(Ui, PrintingWritesAPdf) {
    std::string pdf = scratch() + "/report.pdf";
    std::remove(pdf.c_str());
    ui_script_print(pdf.c_str());
    ASSERT_EQ(ui_print_panel(p, nullptr), UI_OK);
    long long size = 0;
    EXPECT_EQ(sys_file_exists(pdf.c_str(), &size), 1);
    EXPECT_GT(size, 500);
    ui_script_print(nullptr);
    EXPECT_EQ(ui_print_panel(p, nullptr), 1) << "cancelled";

    // Without any dialog; a folder that does not exist is an error, not a success.
    std::string direct = scratch() + "/direct.pdf";
    std::remove(direct.c_str());
    ASSERT_EQ(ui_save_panel_pdf(p, direct.c_str()), UI_OK);
    EXPECT_EQ(sys_file_exists(direct.c_str(), &size), 1);
    EXPECT_EQ(ui_save_panel_pdf(p, (scratch() + "/no/such/dir/x.pdf").c_str()), UI_ERR_FILE);
    EXPECT_EQ(ui_save_panel_pdf(p, ""), UI_ERR_ARGUMENT);
}

// ---- files and time ----

TEST(Sys, PathsDatesAndTimer) {
    char out[64];
    const struct {
        const char *dir, *file, *want;
    } joins[] = {{"/opt/scope", "UserIF.uir", "/opt/scope/UserIF.uir"},
                 {"/opt/scope/", "/x.ini", "/opt/scope/x.ini"},
                 {"/", "a", "/a"}};
    for (auto &j : joins) {
        ASSERT_EQ(sys_make_path(j.dir, j.file, out, sizeof out), 0);
        EXPECT_STREQ(out, j.want);
    }
    EXPECT_EQ(sys_make_path("/a", "b", out, 3), -1) << "does not fit";

    char drive[8], dir[64], file[64];
    ASSERT_EQ(sys_split_path("/home/user/params.ini", drive, 8, dir, 64, file, 64), 0);
    EXPECT_STREQ(drive, "");
    EXPECT_STREQ(dir, "/home/user/");
    EXPECT_STREQ(file, "params.ini");
    sys_split_path("plain.ini", nullptr, 0, dir, 64, file, 64);
    EXPECT_STREQ(dir, "");
    EXPECT_STREQ(file, "plain.ini");

    char date[16], time[16];
    sys_date_string(date, sizeof date);
    sys_time_string(time, sizeof time);
    int mm, dd, yyyy, h, m, s;
    EXPECT_EQ(std::sscanf(date, "%2d-%2d-%4d", &mm, &dd, &yyyy), 3) << date;
    EXPECT_EQ(std::strlen(date), 10u);
    EXPECT_GE(yyyy, 2020);
    EXPECT_EQ(std::sscanf(time, "%2d:%2d:%2d", &h, &m, &s), 3) << time;
    EXPECT_EQ(std::strlen(time), 8u);

    double a = sys_timer(), b = sys_timer();
    EXPECT_LE(a, b);
    sys_set_project_dir("/tmp/x/");
    sys_project_dir(out, sizeof out);
    EXPECT_STREQ(out, "/tmp/x");
    sys_set_project_dir(nullptr);
    sys_project_dir(out, sizeof out);
    EXPECT_STRNE(out, "/tmp/x");
    EXPECT_EQ(sys_dir_exists(out), 1);
}

} // namespace

// ---- chart window ----

TEST_F(Ui, ChartWindowPlotsTwoSeriesOnTheirOwnAxesWithZoomAndPan) {
    std::vector<double> x = {0, 1, 2, 3, 4}, a = {1, 2, 3, 2, 1}, b = {-500, 0, 500, 1000, 1500};
    ui_chart_series s[2] = {{"result A (float)", x.data(), a.data(), 5}, {"raw B (short)", x.data(), b.data(), 5}};
    int log_before = ui_popup_log_count();
    int id = ui_chart_window("A and B", "data set index", s, 2);
    ASSERT_GT(id, 0);
    ASSERT_EQ(ui_popup_log_count(), log_before + 1) << "logged, and no scripted answer needed";
    int kind = 0;
    char title[64], text[128];
    ui_popup_log_entry(log_before, &kind, title, sizeof title, text, sizeof text);
    EXPECT_EQ(kind, UI_POPUP_CHART);
    EXPECT_STREQ(text, "result A (float)\nraw B (short)");

    double x0, x1, a0, a1, b0, b1;
    ASSERT_EQ(ui_chart_ranges(id, &x0, &x1, &a0, &a1, &b0, &b1), UI_OK);
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(x1, 4);
    EXPECT_EQ(a0, 1);
    EXPECT_EQ(a1, 3);
    EXPECT_EQ(b0, -500) << "the second series has its own axis";
    EXPECT_EQ(b1, 1500);

    QCustomPlot *plot = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowTitle() == "A and B") plot = w->findChild<QCustomPlot *>();
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->xAxis->label(), "data set index");
    EXPECT_EQ(plot->yAxis->label(), "result A (float)");
    EXPECT_EQ(plot->yAxis2->label(), "raw B (short)");
    // The window is resized so the plot area has room for the wheel and drag below.
    plot->window()->resize(700, 500);
    ui_process_events();

    // The wheel zooms in around the mouse: every range gets smaller.
    QPointF centre = plot->axisRect()->rect().center();
    // An angle delta of 240 is two wheel notches forward, which zooms in around the centre: all
    // three ranges get narrower.
    QWheelEvent wheel(centre, plot->mapToGlobal(centre), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(plot, &wheel);
    double zx0, zx1, za0, za1, zb0, zb1;
    ui_chart_ranges(id, &zx0, &zx1, &za0, &za1, &zb0, &zb1);
    EXPECT_LT(zx1 - zx0, x1 - x0);
    EXPECT_LT(za1 - za0, a1 - a0);
    EXPECT_LT(zb1 - zb0, b1 - b0);

    // Dragging pans: the horizontal range moves, its width stays.
    QPoint from = centre.toPoint(), to = from + QPoint(100, 0);
    QTest::mousePress(plot, Qt::LeftButton, {}, from);
    QTest::mouseMove(plot, to);
    QTest::mouseRelease(plot, Qt::LeftButton, {}, to);
    double px0, px1;
    ui_chart_ranges(id, &px0, &px1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_LT(px0, zx0);
    EXPECT_NEAR(px1 - px0, zx1 - zx0, 1e-9);

    // A double click fits all points again.
    QTest::mouseDClick(plot, Qt::LeftButton, {}, from);
    ui_chart_ranges(id, &px0, &px1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(px0, 0);
    EXPECT_EQ(px1, 4);

    // A closed chart's id is refused afterwards. A count of three series and a series with null
    // data are refused as well.
    EXPECT_EQ(ui_chart_close(id), UI_OK);
    EXPECT_EQ(ui_chart_close(id), UI_ERR_ARGUMENT);
    EXPECT_EQ(ui_chart_ranges(id, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), UI_ERR_ARGUMENT);
    EXPECT_EQ(ui_chart_window("x", "y", s, 3), UI_ERR_ARGUMENT);
    ui_chart_series bad = {"bad", nullptr, nullptr, 3};
    EXPECT_EQ(ui_chart_window("x", "y", &bad, 1), UI_ERR_ARGUMENT);
}
