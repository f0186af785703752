/*
 * The recorder panel on the program's real panels, and recordings in RUN
 * mode against the simulated unit over loopback TCP: the mode flags, file
 * selection, the timed modes started from the panel and from inside RUN,
 * stop, manual stores, autotriggered recording with the unit's autosend
 * frames, file errors, and the record graph.
 */
#include "tests/app/app_fixture.h"

#include "app/main.h"
#include "app/userif.h"
#include "link/exchange.h"
#include "link/serial_com.h"
#include "platform/sys.h"
#include "platform/ui.h"
#include "recorder/tab5_ctrl.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/mount.h>

namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary and splits it only at CR LF pairs, so a lone LF stays inside a
// line. A trailing fragment with no CR LF becomes the last element, which lets a test see a torn
// final line. For example, "a\r\nb" gives {"a", "b"} and "a\r\n" gives {"a"}. A file that cannot
// be opened gives an empty list.
std::vector<std::string> file_lines(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    std::string text = s.str();
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            out.push_back(text.substr(start)); // a line without its end: torn
            break;
        }
        out.push_back(text.substr(start, end - start));
        // Skips both bytes of the CR LF pair so the next line starts after the LF.
        start = end + 2;
    }
    return out;
}

// Counts the lines that begin with prefix. A line shorter than the prefix compares unequal, so it
// never matches. The tests use "*;" to count data sets and "#;" to count column header lines.
int count_prefix(const std::vector<std::string> &lines, const std::string &prefix) {
    int n = 0;
    for (const std::string &l : lines)
        n += l.compare(0, prefix.size(), prefix) == 0;
    return n;
}

// One entry of the UI popup log. kind is compared with UI_POPUP_MESSAGE, UI_POPUP_LIST or
// UI_POPUP_CHART, and title and text are copied out of the log.
struct popup {
    int kind;
    std::string title, text;
};

// Copies the entire log in order, so back() is the newest popup. Titles are cut at 255 bytes and
// texts at 511 bytes by the fixed buffers.
std::vector<popup> popups() {
    std::vector<popup> out;
    for (int i = 0; i < ui_popup_log_count(); i++) {
        int kind = 0;
        char title[256] = "", text[512] = "";
        ui_popup_log_entry(i, &kind, title, sizeof title, text, sizeof text);
        out.push_back({kind, title, text});
    }
    return out;
}

// True if any message popup anywhere in the log has exactly this title and this text. A match left
// by an earlier step of the same test also counts.
bool saw_message(const std::string &title, const std::string &text) {
    for (const popup &p : popups())
        if (p.kind == UI_POPUP_MESSAGE && p.title == title && p.text == text) return true;
    return false;
}

// Returns a control's text as read into a 256-byte buffer.
std::string text_of(int panel, int control) {
    char t[256] = "";
    ui_get_text(panel, control, t, sizeof t);
    return t;
}

} // namespace

// Each test starts with a confirmed TCP pairing to the simulator, a record path and an existing
// Records folder.
class RecorderTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // Pairs before the tests start, so RUN mode and the recorder's orders reach the simulated
        // unit.
        pair_and_confirm_tcp();
        // The mixed-case name lets FileSelection check that the chosen path is kept exactly, not
        // folded to lower case.
        record = dir + "/Records/Run-A.CSV";
        // The folder must exist, because selecting a file creates it there.
        fs::create_directories(dir + "/Records");
    }
    // Picks the record file in the file dialog.
    void select_file(const std::string &path) {
        ui_script_file(path.c_str());
        press(tab5, TAB5_SELECT_FILE);
    }
    // The ring is pressed so that the mode callback runs and re-dims the controls. Interval and
    // count are only written into their controls afterwards; the tests expect them to take effect
    // when a recording starts.
    void set_mode(int mode, int interval = 0, int count = 0) {
        ui_set_int(tab5, TAB5_MODE, mode);
        press(tab5, TAB5_MODE);
        ui_set_int(tab5, TAB5_INTERVAL, interval);
        ui_set_int(tab5, TAB5_COUNT, count);
    }
    // Presses a button and STOP after stop_ms (from the start of RUN).
    void press_then_stop(int panel, int control, int stop_ms) {
        // The timer must be set before the press, because pressing RUN or START does not return
        // until RUN mode ends. The lambda captures the fixture, which outlives the press.
        later(stop_ms, [&] { press(mpanel, MPANEL_STOP); });
        press(panel, control);
    }
    // A blank is appended so that a search for a blank-framed token such as " 30:2 " can also
    // match the last token of the log.
    std::string orders() {
        std::string o;
        sim_command(&sim, "orders", &o);
        return o + " ";
    }
    std::string record;
};

TEST_F(RecorderTest, ModeRingSetsTheControls) {
    struct {
        int mode;
        // Each flag is the expected 1 or 0 from dimmed() or visible() for that mode's row.
        int interval_dim, count_dim, autosend_dim, start_vis, stop_vis, manual_vis;
    } cases[] = {{REC_AUTO_LIMITED, 0, 0, 1, 1, 1, 0},
                 {REC_AUTO_UNLIMITED, 0, 1, 1, 1, 1, 0},
                 {REC_MANUAL, 1, 1, 1, 0, 0, 1},
                 {REC_AUTOTRIGGERED, 1, 1, 0, 1, 1, 0}};
    // The modes are set in table order, so autotriggered is the last mode set; the out-of-range
    // check below relies on that.
    for (const auto &c : cases) {
        set_mode(c.mode);
        EXPECT_EQ(recorder[0], c.mode);
        EXPECT_EQ(dimmed(tab5, TAB5_INTERVAL), c.interval_dim) << c.mode;
        EXPECT_EQ(dimmed(tab5, TAB5_COUNT), c.count_dim) << c.mode;
        EXPECT_EQ(dimmed(tab5, TAB5_AUTOSEND_COND), c.autosend_dim) << c.mode;
        EXPECT_EQ(visible(tab5, TAB5_START), c.start_vis) << c.mode;
        EXPECT_EQ(visible(tab5, TAB5_STOP), c.stop_vis) << c.mode;
        EXPECT_EQ(visible(tab5, TAB5_MANUAL_STORE), c.manual_vis) << c.mode;
        // The mode ring, file selection and graph buttons stay visible and enabled in every mode.
        for (int b : {TAB5_MODE, TAB5_SELECT_FILE, TAB5_SHOW_GRAPH}) {
            EXPECT_EQ(visible(tab5, b), 1);
            EXPECT_EQ(dimmed(tab5, b), 0);
        }
    }
    // A value outside 0..3 keeps the current mode and flags.
    ui_set_int(tab5, TAB5_MODE, 7);
    press(tab5, TAB5_MODE);
    EXPECT_EQ(recorder[0], REC_AUTOTRIGGERED);
    // The autosend condition stays enabled, as in the autotriggered row, which shows that the
    // flags were not reset either.
    EXPECT_EQ(dimmed(tab5, TAB5_AUTOSEND_COND), 0);
}

TEST_F(RecorderTest, FileSelection) {
    // Cancelled: no file, and the user is told.
    ui_script_file(nullptr);
    ui_script_message();
    press(tab5, TAB5_SELECT_FILE);
    EXPECT_STREQ(file_pathname, "");
    EXPECT_TRUE(saw_message("File error!", "No file selected."));

    // Chosen: created with its first line, its name shown, its case kept.
    std::ofstream(record) << "old content\n";
    select_file(record);
    EXPECT_EQ(std::string(file_pathname), record);
    EXPECT_EQ(text_of(tab5, TAB5_FILE_NAME), "Run-A.CSV");
    EXPECT_EQ(file_lines(record), (std::vector<std::string>{"KORVEX-MX4 record file:"}));
    EXPECT_FALSE(fs::exists(dir + "/records/run-a.csv"));

    // A folder that cannot take the file.
    ui_script_file((dir + "/no-such-folder/x.csv").c_str());
    ui_script_message();
    press(tab5, TAB5_SELECT_FILE);
    EXPECT_STREQ(file_pathname, "");
    EXPECT_TRUE(saw_message("File error!", "The selected file could not be created."));
}

TEST_F(RecorderTest, AutoLimitedFromTheStartButton) {
    select_file(record);
    // This text must appear in the file's Panel ID line.
    ui_set_text(tab1, TAB1_DESCRIPTION, "Press 7");
    // Count 25 must give data sets *;0 through *;24. Interval 0 gives no Recording mode line.
    set_mode(REC_AUTO_LIMITED, 0, 25);
    int npoints_at_end = -1;
    // Notes the poll count when the recording ends, looking every 20 ms.
    std::function<void()> watch = [&] {
        if (record_to_file == REC_IDLE)
            npoints_at_end = npoints;
        else
            later(20, watch);
    };
    later(20, watch);
    // STOP comes at 1500 ms, well after the 25 sets, so RUN keeps polling after the recording has
    // ended, as the next check shows.
    press_then_stop(tab5, TAB5_START, 1500);
    ASSERT_GE(npoints_at_end, 0) << "the recording ended";
    EXPECT_GT(npoints, npoints_at_end) << "RUN mode goes on polling after the recording";
    EXPECT_EQ(status_line(), "Stopped.");
    EXPECT_EQ(color_of(tab5, TAB5_START), 0xE0E0E0);
    EXPECT_EQ(dimmed(tab5, TAB5_START), 0);
    EXPECT_EQ(text_of(tab5, TAB5_TIME_TEXT), "All data recorded.");
    EXPECT_EQ(text_of(tab5, TAB5_COUNT_TEXT), "0 of 25 remaining ...");
    // After a limited recording that ran to its end, both bars stand at 100. After a stop by the
    // user they stand at 0, as in the unlimited test.
    EXPECT_EQ(value(tab5, TAB5_TIME_BAR), 100.0);
    EXPECT_EQ(value(tab5, TAB5_COUNT_BAR), 100.0);

    auto lines = file_lines(record);
    EXPECT_EQ(count_prefix(lines, "*;"), 25);
    EXPECT_EQ(count_prefix(lines, "Panel ID:; Press 7;"), 1);
    EXPECT_EQ(count_prefix(lines, "Recording mode:"), 0) << "interval 0 writes no mode line";
    EXPECT_EQ(count_prefix(lines, "RS232 format:; b:"), 1);
    EXPECT_EQ(count_prefix(lines, "Control unit version:; KORVEX-MX4 V2.00"), 1);
    EXPECT_EQ(count_prefix(lines, "*;0;"), 1);
    EXPECT_EQ(count_prefix(lines, "*;24;"), 1);
    // The data sets follow the header lines, so the file ends with the highest index.
    EXPECT_EQ(lines.back().substr(0, 5), "*;24;");
}

TEST_F(RecorderTest, AutoUnlimitedStartedAndStoppedDuringRun) {
    // File and start chosen while RUN mode polls.
    set_mode(REC_AUTO_UNLIMITED, 0, 0);
    int polls_after_stop = 0, count_at_stop = 0;
    // The file is chosen and the recording started while RUN mode, started from the main panel
    // below, is already polling.
    later(100, [&] { select_file(record); });
    later(200, [&] { press(tab5, TAB5_START); });
    int start_colour = -1, stop_dim = -1, file_dim = -1;
    // At 500 ms it records how the controls look while recording, then ends only the recording
    // with the recorder's STOP.
    later(500, [&] {
        EXPECT_EQ(record_to_file, REC_STATE_UNLIMITED);
        start_colour = color_of(tab5, TAB5_START);
        stop_dim = dimmed(tab5, TAB5_STOP);
        file_dim = dimmed(tab5, TAB5_SELECT_FILE);
        press(tab5, TAB5_STOP);
    });
    // The set count and poll count are sampled 200 ms after the recorder stop. At 900 ms the poll
    // count becomes the number of polls made since then.
    later(700, [&] {
        count_at_stop = count_prefix(file_lines(record), "*;");
        polls_after_stop = npoints;
    });
    later(900, [&] { polls_after_stop = npoints - polls_after_stop; });
    // RUN itself ends at 1100 ms, so RUN polls for 600 ms after the recorder stopped.
    press_then_stop(mpanel, MPANEL_RUN, 1100);
    EXPECT_EQ(start_colour, 0xFF0000) << "while recording";
    EXPECT_EQ(stop_dim, 0);
    EXPECT_EQ(file_dim, 1);
    EXPECT_EQ(color_of(tab5, TAB5_START), 0xE0E0E0);
    EXPECT_EQ(dimmed(tab5, TAB5_SELECT_FILE), 0);
    EXPECT_EQ(text_of(tab5, TAB5_TIME_TEXT), "Stopped by user.");
    EXPECT_EQ(value(tab5, TAB5_TIME_BAR), 0.0);
    EXPECT_EQ(value(tab5, TAB5_COUNT_BAR), 0.0);
    EXPECT_GT(polls_after_stop, 0) << "polling goes on after the recorder's stop";
    auto lines = file_lines(record);
    EXPECT_GT(count_at_stop, 5);
    // The same count as at 700 ms shows that the later polls wrote nothing.
    EXPECT_EQ(count_prefix(lines, "*;"), count_at_stop) << "nothing recorded after the stop";
    EXPECT_EQ(count_prefix(lines, "Recording mode:"), 0);
    EXPECT_NE(text_of(tab5, TAB5_COUNT_TEXT).find(" data recorded ..."), std::string::npos);
}

TEST_F(RecorderTest, ManualStoresInsideAndOutsideRun) {
    set_mode(REC_MANUAL);
    // Outside RUN mode.
    ui_script_message();
    // Outside RUN mode a manual store only raises a message and writes nothing.
    press(tab5, TAB5_MANUAL_STORE);
    EXPECT_TRUE(
        saw_message("Communication with sensor stopped.", "Please enter 'RUN' mode to use this function."));

    // In RUN mode without a file: the header cannot be written.
    ui_script_message();
    // No file has been selected yet in this test, so the store at 150 ms must fail while writing
    // the header.
    later(150, [&] { press(tab5, TAB5_MANUAL_STORE); });
    press_then_stop(mpanel, MPANEL_RUN, 400);
    EXPECT_TRUE(saw_message("File error!", "No file selected."));

    // With a file: one header, then one data set per press.
    select_file(record);
    std::string status_after;
    // Two stores 100 ms apart in one RUN give one header with the MANUAL mode line and data sets 0
    // and 1.
    later(100, [&] { press(tab5, TAB5_MANUAL_STORE); });
    later(200, [&] { press(tab5, TAB5_MANUAL_STORE); });
    later(300, [&] { status_after = status_line(); });
    press_then_stop(mpanel, MPANEL_RUN, 500);
    EXPECT_EQ(status_after, "Storing data ... Success.");
    auto lines = file_lines(record);
    EXPECT_EQ(count_prefix(lines, "Recording mode:; MANUAL;"), 1);
    EXPECT_EQ(count_prefix(lines, "*;0;"), 1);
    EXPECT_EQ(count_prefix(lines, "*;1;"), 1);
    EXPECT_EQ(count_prefix(lines, "*;"), 2);

    // The file vanishes after the header: the store reports its failure.
    std::string status_failed;
    later(100, [&] { press(tab5, TAB5_MANUAL_STORE); });
    // The file is removed between the first store, which writes the header and a set, and the
    // second store. The status line at 300 ms reports the failed second store.
    later(200, [&] {
        fs::remove(record);
        press(tab5, TAB5_MANUAL_STORE);
    });
    later(300, [&] { status_failed = status_line(); });
    press_then_stop(mpanel, MPANEL_RUN, 400);
    EXPECT_EQ(status_failed, "Failure! No file selected.");
    EXPECT_FALSE(fs::exists(record)) << "nothing recreated the file";
}

TEST_F(RecorderTest, AutotriggeredRecordsTheUnitsFrames) {
    // The simulated unit sends unrequested frames every 20 ms once autosend is on.
    ASSERT_TRUE(sim_command(&sim, "autosend-ms 20"));
    select_file(record);
    set_mode(REC_AUTOTRIGGERED);
    int run_seen = -1;
    std::string time_seen;
    later(300, [&] { run_seen = run; });
    // Sampled at 1300 ms, just before the stop at 1400 ms, while frames are still arriving.
    later(1300, [&] { time_seen = text_of(tab5, TAB5_TIME_TEXT); });
    press_then_stop(tab5, TAB5_START, 1400);
    EXPECT_EQ(run_seen, 2) << "RUN mode waits for the unit's frames";
    EXPECT_EQ(time_seen, "0 Days, 0 Hours, 0 Min., 1 Sec., ") << "elapsed time while frames come fast";
    EXPECT_EQ(status_line(), "Stopped.");
    EXPECT_EQ(record_to_file, REC_IDLE);
    EXPECT_EQ(text_of(tab5, TAB5_TIME_TEXT), "Stopped by user.");
    auto lines = file_lines(record);
    int sets = count_prefix(lines, "*;");
    EXPECT_GT(sets, 3) << "frames every 20 ms for about 0.8 s";
    EXPECT_EQ(count_prefix(lines, "Recording mode:; AUTOTRIGGERED;"), 1);
    // The highest index is sets-1, so the indexes run from 0 with no gaps.
    EXPECT_EQ(count_prefix(lines, "*;" + std::to_string(sets - 1) + ";"), 1) << "indexes 0 .. n-1";
    EXPECT_EQ(text_of(tab5, TAB5_COUNT_TEXT), std::to_string(sets) + " data recorded ...");
    std::string o = orders();
    EXPECT_NE(o.find(" 30:2 "), std::string::npos) << "autosend on, and off after the stop: " << o;
    std::string stats;
    // The simulator's own state shows autosend switched off again after RUN ended.
    sim_command(&sim, "stats", &stats);
    EXPECT_NE(stats.find("autosend=0"), std::string::npos) << stats;

    // The next exchange gets its own reply, not a frame left on the way.
    press(mpanel, MPANEL_GET);
    // find(...) == 0 means the status line begins with the success text of a normal read.
    EXPECT_EQ(status_line().find("Reading data ... Done."), 0u) << status_line();
    EXPECT_EQ(count_prefix(file_lines(record), "*;"), sets) << "nothing recorded after RUN ended";
}

TEST_F(RecorderTest, RecorderStopEndsAutotriggeredRecordingAndPollingResumes) {
    ASSERT_TRUE(sim_command(&sim, "autosend-ms 20"));
    select_file(record);
    set_mode(REC_AUTOTRIGGERED);
    int run_after_stop = -1, sets_at_stop = -1, npoints_after_stop = 0, npoints_later = 0;
    // Only the recorder is stopped at 400 ms; RUN goes on until 1000 ms.
    later(400, [&] { press(tab5, TAB5_STOP); });
    // At 600 and 800 ms it samples the RUN state, the set count and two poll counts to show that
    // polling resumed and nothing more was stored.
    later(600, [&] {
        run_after_stop = run;
        sets_at_stop = count_prefix(file_lines(record), "*;");
        npoints_after_stop = npoints;
    });
    later(800, [&] { npoints_later = npoints; });
    press_then_stop(tab5, TAB5_START, 1000);
    EXPECT_EQ(run_after_stop, 1) << "polling again";
    EXPECT_GT(npoints_later, npoints_after_stop) << "frames keep coming";
    EXPECT_GT(sets_at_stop, 2);
    EXPECT_EQ(count_prefix(file_lines(record), "*;"), sets_at_stop) << "nothing recorded after the stop";
    EXPECT_EQ(text_of(tab5, TAB5_TIME_TEXT), "Stopped by user.");
    EXPECT_EQ(status_line(), "Stopped.");
    EXPECT_NE(orders().find(" 30:2 "), std::string::npos) << "on, and off once: " << orders();
}

TEST_F(RecorderTest, FileErrorsAtStartAndDuringRecording) {
    // No file: the start reports it and RUN mode polls without recording;
    // in the autotriggered mode the unit is never asked to send.
    for (int mode : {REC_AUTO_LIMITED, REC_AUTOTRIGGERED}) {
        // No file has been selected in this test, so both starts fail. Interval 1 and count 10 are
        // set but cannot take effect.
        set_mode(mode, 1, 10);
        ui_script_message();
        int run_seen = -1;
        later(200, [&] { run_seen = run; });
        press_then_stop(tab5, TAB5_START, 400);
        EXPECT_TRUE(saw_message("File error!", "No file selected.")) << mode;
        EXPECT_EQ(run_seen, 1) << mode;
        // For both modes the order log holds no token starting with " 30:".
        EXPECT_EQ(orders().find(" 30:"), std::string::npos);
    }

    // The file vanishes during a recording: aborted, RUN goes on.
    select_file(record);
    set_mode(REC_AUTO_UNLIMITED, 0, 0);
    ui_script_message();
    int polls_then = 0, polls_later = 0;
    // The file is deleted 300 ms into an unlimited recording. The poll counts at 600 and 800 ms
    // show that RUN continues after the abort.
    later(300, [&] { fs::remove(record); });
    later(600, [&] { polls_then = npoints; });
    later(800, [&] { polls_later = npoints; });
    press_then_stop(tab5, TAB5_START, 1000);
    EXPECT_TRUE(saw_message("File error!", "Record aborted."));
    EXPECT_EQ(text_of(tab5, TAB5_TIME_TEXT), "Record aborted.");
    EXPECT_GT(polls_later, polls_then) << "RUN mode went on";
    EXPECT_FALSE(fs::exists(record));
}

TEST_F(RecorderTest, FullDiskAbortsTheRecordingAndCountsOnlyWhatWasWritten) {
    const std::string mnt = dir + "/small";
    fs::create_directories(mnt);
    // The 16 KiB tmpfs fills during the recording. Mounting needs privileges, so the test is
    // skipped without them.
    if (mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    // The detach unmount runs when the test body ends. MNT_DETACH lets it succeed even if
    // something still holds the file open. A skip returns before this object exists, so nothing is
    // unmounted then.
    struct unmount {
        std::string path;
        ~unmount() { umount2(path.c_str(), MNT_DETACH); }
    } unmount_at_end{mnt};
    const std::string file = mnt + "/Full.csv";
    select_file(file);
    set_mode(REC_AUTO_UNLIMITED, 0, 0);
    ui_script_message();
    int polls_then = 0, polls_later = 0;
    later(600, [&] { polls_then = npoints; });
    later(800, [&] { polls_later = npoints; });
    press_then_stop(tab5, TAB5_START, 1000);
    auto lines = file_lines(file);
    EXPECT_TRUE(saw_message("File error!", "Record aborted."));
    EXPECT_EQ(record_to_file, REC_IDLE);
    EXPECT_GT(polls_later, polls_then) << "RUN mode went on";
    int sets = count_prefix(lines, "*;");
    // More than 20 sets fit before the 16 KiB run out.
    EXPECT_GT(sets, 20);
    EXPECT_EQ(text_of(tab5, TAB5_COUNT_TEXT), std::to_string(sets) + " data recorded ...")
        << "the count shows what reached the file";
    EXPECT_EQ(lines.back().substr(0, 2), "*;");
    // The last line is a data line with the full 25 separators, which shows that no partly written
    // set was left in the file.
    EXPECT_EQ(std::count(lines.back().begin(), lines.back().end(), ';'), 25) << "the last line is whole";
}

TEST_F(RecorderTest, AutosendThatCannotStartEndsRun) {
    select_file(record);
    set_mode(REC_AUTOTRIGGERED);
    // Makes the simulator fail an order, so switching autosend on at START fails.
    ASSERT_TRUE(sim_command(&sim, "fault order0"));
    ui_script_message();
    press(tab5, TAB5_START);
    EXPECT_TRUE(saw_message("Communication error!", "Starting autosend failed."));
    // RUN mode is left entirely, the recorder is idle and the RUN button is enabled again.
    EXPECT_EQ(run, 0);
    EXPECT_EQ(record_to_file, REC_IDLE);
    EXPECT_EQ(dimmed(mpanel, MPANEL_RUN), 0);
}

TEST_F(RecorderTest, RecordGraph) {
    // No file.
    ui_script_message();
    // No file has been selected yet in this test, so the graph reports a missing file.
    press(tab5, TAB5_SHOW_GRAPH);
    EXPECT_TRUE(saw_message("File error!", "The selected file does not exist."));

    // Two recordings in one file: both are plotted.
    select_file(record);
    // Two limited recordings of 3 sets each go into one file, giving 6 data sets and one column
    // header line per recording.
    set_mode(REC_AUTO_LIMITED, 0, 3);
    press_then_stop(tab5, TAB5_START, 400);
    press_then_stop(tab5, TAB5_START, 400);
    ASSERT_EQ(count_prefix(file_lines(record), "*;"), 6);
    ASSERT_EQ(count_prefix(file_lines(record), "#;"), 2);
    // ui_script_list queues the answers for the next two list popups, one per axis column.
    ui_script_list(12); // raw B
    ui_script_list(0);  // no second column
    press(tab5, TAB5_SHOW_GRAPH);
    auto log = popups();
    // Two list popups and then the chart, so the first list is the third-newest entry.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 3].kind, UI_POPUP_LIST);
    EXPECT_EQ(log.back().kind, UI_POPUP_CHART);
    EXPECT_EQ(log.back().title, "raw B (short)");
    EXPECT_EQ(log.back().text, "raw B (short)");

    // Two columns: result A on the left axis, result B on the right.
    ui_script_list(0);
    ui_script_list(11);
    press(tab5, TAB5_SHOW_GRAPH);
    EXPECT_EQ(popups().back().kind, UI_POPUP_CHART);
    EXPECT_EQ(popups().back().title, "result A (float) / result B (float)");
    EXPECT_EQ(popups().back().text, "result A (float)\nresult B (float)");

    // Cancelled column selection: no chart.
    ui_script_list(-1);
    press(tab5, TAB5_SHOW_GRAPH);
    EXPECT_EQ(popups().back().kind, UI_POPUP_LIST);

    // A file without a column header line shows nothing.
    std::ofstream(record, std::ios::trunc) << "KORVEX-MX4 record file:\r\n*;0;10:00:00;;1.0;\r\n";
    int before = ui_popup_log_count();
    press(tab5, TAB5_SHOW_GRAPH);
    EXPECT_EQ(ui_popup_log_count(), before);
}
