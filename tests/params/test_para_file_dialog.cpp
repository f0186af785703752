/*
 * The parameter file dialog: saving and loading through it, cancelling,
 * and its failure popups, with the progress display. Runs offscreen with
 * the popups scripted.
 */
#include "params/para_file_dialog.h"

#include <gtest/gtest.h>

#include "panels/app_state.h"
#include "tests/params/para_file_helpers.h"
#include "tests/params/params_fixture.h"

namespace {

/* ---- the file dialog and its failures ---- */

class ParaFileDialog : public params_panel_test {
  protected:
    // A scratch folder for each test, removed in TearDown together with its files.
    fs::path dir;
    void SetUp() override {
        params_panel_test::SetUp();
        dir = scratch_dir();
        graph1 = panel; /* the progress display lives on this panel as control 34 */
        // Starts empty so the save test can see last_directory filled from the chosen file.
        std::strcpy(last_directory, "");
    }
    void TearDown() override {
        // Reset before the base TearDown, so the progress display does not stay tied to this
        // test's panel.
        graph1 = 0;
        fs::remove_all(dir);
        params_panel_test::TearDown();
    }
    // Counts logged popups of the message kind; entries that fail to read are skipped. The cancel
    // test uses it to prove no message appeared.
    int message_popups() {
        int n = 0, kind = 0;
        char title[64], text[128];
        for (int i = 0; i < ui_popup_log_count(); i++)
            if (ui_popup_log_entry(i, &kind, title, sizeof title, text, sizeof text) == 0 &&
                kind == UI_POPUP_MESSAGE)
                n++;
        return n;
    }
    // Formats the newest logged popup as "title / text". An empty log gives " / ".
    std::string last_popup() {
        int n = ui_popup_log_count(), kind = 0;
        char title[64] = "", text[128] = "";
        if (n > 0) ui_popup_log_entry(n - 1, &kind, title, sizeof title, text, sizeof text);
        return std::string(title) + " / " + text;
    }
};

// Progress is preset to 100 before each call and reads back as 0 afterwards. The save records the
// full path in para_pathname and the folder, with a trailing slash, in last_directory and
// work_dirname. With no limit blocks, no Max. value key is written.
TEST_F(ParaFileDialog, SaveThenLoadThroughTheDialog) {
    const para_block source = distinct_block(17, 1);
    fs::path file = dir / "set.ini";
    ui_set_double(panel, PROGRESS, 100.0);
    ui_script_file(file.c_str());
    ASSERT_EQ(parameter_save2file(nullptr, &source, nullptr, nullptr), PARA_FILE_OK);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_STREQ(para_pathname, file.c_str());
    EXPECT_EQ(std::string(last_directory), dir.string() + "/");
    EXPECT_STREQ(work_dirname, last_directory);
    double progress = -1;
    ui_get_double(panel, PROGRESS, &progress);
    EXPECT_EQ(progress, 0.0);
    EXPECT_EQ(slurp(file).find("Max. value"), std::string::npos);

    para_block target = distinct_block(29, 0);
    const para_block previous = target;
    ui_set_double(panel, PROGRESS, 100.0);
    ui_script_file(file.c_str());
    ASSERT_EQ(parameter_file2para(nullptr, &target), PARA_FILE_OK);
    expect_same_fields(target, expected_after_read(source, previous));
    ui_get_double(panel, PROGRESS, &progress);
    EXPECT_EQ(progress, 0.0);
}

// ui_script_file(nullptr) scripts a cancelled file prompt. Both calls return PARA_FILE_CANCELLED,
// keep the block, the stored path and folder, and show no message.
TEST_F(ParaFileDialog, CancelChangesNothing) {
    std::strcpy(para_pathname, "/previous/choice.ini");
    std::strcpy(last_directory, "/previous/");
    para_block block = distinct_block(1, 0);
    const para_block start = block;
    ui_script_file(nullptr);
    EXPECT_EQ(parameter_save2file(nullptr, &block, nullptr, nullptr), PARA_FILE_CANCELLED);
    ui_script_file(nullptr);
    EXPECT_EQ(parameter_file2para(nullptr, &block), PARA_FILE_CANCELLED);
    expect_same_fields(block, start);
    EXPECT_STREQ(para_pathname, "/previous/choice.ini");
    EXPECT_STREQ(last_directory, "/previous/");
    EXPECT_EQ(message_popups(), 0);
}

// ui_script_message queues the answer for the error popup. The missing file yields
// PARA_FILE_UNREADABLE and the block keeps every field.
TEST_F(ParaFileDialog, UnreadableFileShowsTheErrorAndKeepsTheBlock) {
    para_block block = distinct_block(2, 1);
    const para_block start = block;
    ui_script_file((dir / "missing.ini").c_str());
    ui_script_message();
    EXPECT_EQ(parameter_file2para(nullptr, &block), PARA_FILE_UNREADABLE);
    EXPECT_EQ(last_popup(), "Error / Error while reading ini-file");
    expect_same_fields(block, start);
}

// The file parses but has no parameter section, so loading reports a separate error and changes
// nothing.
TEST_F(ParaFileDialog, FileWithoutParametersShowsAnErrorAndKeepsTheBlock) {
    fs::path file = dir / "other.ini";
    std::ofstream(file, std::ios::binary) << "[Something else]\r\nValue = 1\r\n";
    para_block block = distinct_block(4, 1);
    const para_block start = block;
    ui_script_file(file.c_str());
    ui_script_message();
    EXPECT_EQ(parameter_file2para(nullptr, &block), PARA_FILE_NOT_PARAMETERS);
    EXPECT_EQ(last_popup(), "Error / No parameter data in ini-file");
    expect_same_fields(block, start);
}

/* A save that cannot be written must not be reported as done. */
TEST_F(ParaFileDialog, FailedWriteIsReportedAsFailure) {
    // None of the parent folders exist, so the write fails and leaves no file behind.
    para_block block = distinct_block(6, 0);
    fs::path file = dir / "no" / "such" / "folder" / "set.ini";
    ui_script_file(file.c_str());
    EXPECT_EQ(parameter_save2file(nullptr, &block, nullptr, nullptr), PARA_FILE_WRITE_FAILED);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_STREQ(para_file_strerror(PARA_FILE_WRITE_FAILED), "Error while writing ini-file");
}

} // namespace
