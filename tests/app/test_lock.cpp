/*
 * Screen lock, extended settings and the view switch on the program's real
 * panels: refused and accepted passwords, what a locked screen still lets
 * through, that passwords reach no file, and both directions of the view
 * switch with the panels they read.
 */
#include "tests/app/app_fixture.h"

#include "app/lock.h"
#include "app/main.h"
#include "app/userif.h"
#include "link/link_panel.h"
#include "link/serial_com.h"
#include "platform/ui.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// lock_status, expert_status and user_password are globals that outlive a test, so they are reset
// before start-up and again after teardown. Each test then starts unlocked, in the reduced view
// and with no user password.
class LockTest : public AppTest {
  protected:
    void SetUp() override {
        reset_access();
        AppTest::SetUp();
    }
    void TearDown() override {
        AppTest::TearDown();
        reset_access();
    }
    static void reset_access() {
        lock_status = 0;
        expert_status = 1;
        std::memset(user_password, 0, sizeof user_password);
    }

    // Both entry fields are filled before the lock button is pressed, because the button compares
    // them.
    void try_lock(const char *entry, const char *repeat) {
        ui_set_text(tab13, TAB13_PASSWORD_NEW, entry);
        ui_set_text(tab13, TAB13_PASSWORD_REPEAT, repeat);
        press(tab13, TAB13_LOCK);
    }
    void try_unlock(const char *entry) {
        ui_set_text(tab14, TAB14_PASSWORD, entry);
        press(tab14, TAB14_UNLOCK);
    }
    // The trigger word in the description field shows the password field. The ASSERT inside this
    // helper only ends the helper, so the calling test goes on.
    void enter_extended_password(const char *entry) {
        ui_set_text(tab1, TAB1_DESCRIPTION, "marigold"); // the trigger word shows the field
        press(tab1, TAB1_DESCRIPTION);
        ASSERT_EQ(visible(tab1, TAB1_PASSWORD), 1);
        ui_set_text(tab1, TAB1_PASSWORD, entry);
        press(tab1, TAB1_PASSWORD);
    }
    // The result joins the title and text of the newest popup as "title / text". With no popup it
    // is just " / ".
    std::string last_popup() {
        int n = ui_popup_log_count(), kind = 0;
        char title[64] = "", text[256] = "";
        if (n > 0) ui_popup_log_entry(n - 1, &kind, title, sizeof title, text, sizeof text);
        return std::string(title) + " / " + text;
    }
    std::string text_of(int panel, int control) {
        char t[64] = "";
        ui_get_text(panel, control, t, sizeof t);
        return t;
    }
};

// Every one of these main-panel controls must be dimmed while the screen is locked.
const int locked_controls[] = {MPANEL_SELECT_CONNECTION,
                               MPANEL_SELECT_RECORDER,
                               MPANEL_SELECT_QDX_PARAM,
                               MPANEL_SELECT_QDX_CONFIG,
                               MPANEL_VIEW_SWITCH,
                               MPANEL_SEND,
                               MPANEL_GET,
                               MPANEL_TARGET_RAM,
                               MPANEL_TARGET_ROM,
                               MPANEL_TARGET_FILE,
                               MPANEL_SELECT_CHAN_A,
                               MPANEL_SELECT_CHAN_B,
                               MPANEL_SELECT_TEACH,
                               MPANEL_SELECT_OSCI,
                               MPANEL_SELECT_GENERAL,
                               MPANEL_SELECT_LINEARISATION,
                               MPANEL_SELECT_HIDDEN1,
                               MPANEL_SELECT_HIDDEN2,
                               MPANEL_SELECT_HIDDEN3};
// These selectors are shown only in the full view and must be open again after unlocking.
const int full_set[] = {MPANEL_SELECT_CHAN_A, MPANEL_SELECT_CHAN_B,  MPANEL_SELECT_TEACH,
                        MPANEL_SELECT_OSCI,   MPANEL_SELECT_GENERAL, MPANEL_SELECT_LINEARISATION};

// The length rule is checked before the two entries are compared. A five-character entry with a
// four-character repeat gets this message, not the mismatch one.
const std::string too_short =
    "SOFTWARE LOCK / The passwords you entered\nare empty. Please enter\npasswords with a "
    "minimal\nlength of 5.";
const std::string mismatch =
    "SOFTWARE LOCK / The passwords you entered\ndo not match. Please enter\nmatching "
    "passwords.";
const std::string incorrect = "SOFTWARE LOCK / The password you entered\nis incorrect. Please enter\ncorrect "
                              "password.";

} // namespace

TEST_F(LockTest, RefusedEntriesShowTheirMessageAndClearTheFields) {
    // The lock fields are on tab13, so the configuration panel is selected first.
    press(mpanel, MPANEL_SELECT_QDX_CONFIG);
    const struct {
        const char *entry, *repeat;
        const std::string &message;
    } cases[] = {{"abcd", "abcd", too_short},
                 {"", "", too_short},
                 {"abcde", "abcd", too_short},
                 {"abcde", "abcdf", mismatch}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " / " + c.repeat);
        // A message popup is scripted before each attempt so the refusal can be read back through
        // the popup log.
        ui_script_message();
        try_lock(c.entry, c.repeat);
        EXPECT_EQ(last_popup(), c.message);
        EXPECT_EQ(lock_status, 0);
        EXPECT_EQ(text_of(tab13, TAB13_PASSWORD_NEW), "");
        EXPECT_EQ(text_of(tab13, TAB13_PASSWORD_REPEAT), "");
        EXPECT_EQ(ui_panel_visible(tab13), 1);
        EXPECT_EQ(dimmed(mpanel, MPANEL_SELECT_CONNECTION), 0);
    }
}

// With the extended settings open, the configuration selector keeps the hidden buttons visible.
// The lock must dim those buttons along with the ordinary selectors.
TEST_F(LockTest, LockClosesEveryWayIntoTheConfigurationAndUnlockShowsTheConfigurationPanel) {
    // Extended settings opened, then the configuration panel selected: its
    // selector keeps the extended-settings buttons, and the lock must close them.
    enter_extended_password("quillet");
    press(mpanel, MPANEL_SELECT_QDX_CONFIG);
    ASSERT_EQ(visible(mpanel, MPANEL_SELECT_HIDDEN1), 1);
    const int run_before = dimmed(mpanel, MPANEL_RUN), video_before = dimmed(mpanel, MPANEL_VIDEO),
              stop_before = dimmed(mpanel, MPANEL_STOP), send_before = dimmed(mpanel, MPANEL_SEND);

    try_lock("abcde", "abcde");
    ASSERT_EQ(lock_status, 1);
    EXPECT_EQ(ui_panel_visible(tab14), 1);
    for (int *t :
         {&tab1, &tab2, &tab3, &tab4, &tab5, &tab6, &tab7, &tab8, &tab9, &tab10, &tab11, &tab12, &tab13})
        EXPECT_EQ(ui_panel_visible(*t), 0);
    for (int c : locked_controls)
        EXPECT_EQ(dimmed(mpanel, c), 1) << "control " << c;
    // RUN, VIDEO and STOP keep whatever state they had before the lock, so a locked station can
    // still record and watch.
    EXPECT_EQ(dimmed(mpanel, MPANEL_RUN), run_before) << "a locked station can still be watched";
    EXPECT_EQ(dimmed(mpanel, MPANEL_VIDEO), video_before);
    EXPECT_EQ(dimmed(mpanel, MPANEL_STOP), stop_before);
    EXPECT_EQ(text_of(tab13, TAB13_PASSWORD_NEW), "");

    // The view switch does nothing while locked, even when its event arrives.
    press(mpanel, MPANEL_VIEW_SWITCH);
    EXPECT_EQ(expert_status, 1);

    ui_script_message();
    // A wrong entry keeps the lock and clears the unlock field.
    try_unlock("abcdX");
    EXPECT_EQ(last_popup(), incorrect);
    EXPECT_EQ(lock_status, 1);
    EXPECT_EQ(text_of(tab14, TAB14_PASSWORD), "");

    try_unlock("abcde");
    EXPECT_EQ(lock_status, 0);
    EXPECT_EQ(ui_panel_visible(tab14), 0);
    EXPECT_EQ(ui_panel_visible(tab13), 1) << "the configuration panel, not the one before the lock";
    EXPECT_EQ(text_of(tab14, TAB14_PASSWORD), "");
    for (int c : full_set)
        EXPECT_EQ(dimmed(mpanel, c), 0);
    EXPECT_EQ(dimmed(mpanel, MPANEL_SELECT_CONNECTION), 0);
    // SEND goes back to the dimmed state saved at lock time, not to a fixed value.
    EXPECT_EQ(dimmed(mpanel, MPANEL_SEND), send_before) << "SEND gets back what it had, not a blind enable";
}

TEST_F(LockTest, UnlockLeavesSendAndGetDimmedWhenTheLinkClosedMeanwhile) {
    pair_and_confirm_tcp();
    ASSERT_EQ(dimmed(mpanel, MPANEL_SEND), 0);
    try_lock("abcde", "abcde");
    ASSERT_EQ(lock_status, 1);
    // Re-initialising the link while locked closes it, and connect_update_gui shows that closed
    // state on the panels.
    init_rs232(&connect, 1, 4, 0); // the link closes while the station is locked
    connect_update_gui(&connect, 0);
    try_unlock("abcde");
    ASSERT_EQ(lock_status, 0);
    // Unlocking does not restore the saved enabled state of SEND and GET when the link is gone,
    // though the RAM target opens again.
    EXPECT_EQ(dimmed(mpanel, MPANEL_SEND), 1);
    EXPECT_EQ(dimmed(mpanel, MPANEL_GET), 1);
    EXPECT_EQ(dimmed(mpanel, MPANEL_TARGET_RAM), 0);
}

TEST_F(LockTest, MasterPasswordUnlocksAndTheUnlockFieldTakesTenCharacters) {
    // The entry fields cut input to ten characters, so the stored password is the first ten
    // characters of what was typed.
    try_lock("correct-horse", "correct-horse"); // the fields keep ten characters
    ASSERT_EQ(lock_status, 1);
    EXPECT_STREQ(user_password, "correct-ho");
    ui_set_text(tab14, TAB14_PASSWORD, "correct-horse");
    EXPECT_EQ(text_of(tab14, TAB14_PASSWORD), "correct-ho");
    // The master password unlocks whatever user password was set.
    try_unlock("quillet");
    EXPECT_EQ(lock_status, 0) << "the master password opens whatever was set";
    try_lock("correct-horse", "correct-horse");
    ASSERT_EQ(lock_status, 1);
    try_unlock("correct-horse");
    EXPECT_EQ(lock_status, 0) << "typed beyond the limit, the field holds the ten characters that were set";
}

// The lock password used here also opens the extended settings, and the entry is cleared from its
// field afterwards.
TEST_F(LockTest, PasswordsReachNoFileLogOrStatus) {
    const char secret[] = "Zq7-vault";
    try_lock(secret, secret);
    ASSERT_EQ(lock_status, 1);
    try_unlock(secret);
    ASSERT_EQ(lock_status, 0);
    enter_extended_password(secret);
    EXPECT_EQ(visible(mpanel, MPANEL_SELECT_HIDDEN1), 1) << "the lock password opens the extended settings";
    EXPECT_EQ(text_of(tab1, TAB1_PASSWORD), "") << "the entry does not stay in the field";
    // Closing the main panel writes the settings file. The existence check makes sure the scan
    // below has a written file to search.
    ui_simulate_event(mpanel, 0, UI_EVENT_CLOSE, 0, 0);
    ASSERT_TRUE(std::filesystem::exists(dir + "/KORVEX-MX4-QDX Scope V2.00.ini"));

    // The secret must not appear in any file under the scratch folder, in the status line or in
    // any log line.
    for (const auto &f : std::filesystem::recursive_directory_iterator(dir)) {
        if (!f.is_regular_file()) continue;
        std::ifstream in(f.path(), std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        EXPECT_EQ(all.str().find(secret), std::string::npos) << f.path();
    }
    EXPECT_EQ(status_line().find(secret), std::string::npos);
    for (const std::string &line : log_lines())
        EXPECT_EQ(line.find(secret), std::string::npos);
}

// An empty user password must not match an empty entry. Each wrong entry shows the refusal popup,
// hides the password field and brings back the description and its frame.
TEST_F(LockTest, ExtendedSettingsOpenOnlyWithAPasswordAndCloseWithAnOrdinarySelection) {
    // Before any lock the user password is empty; an empty entry must not match it.
    for (const char *wrong : {"", "quill", "nope"}) {
        SCOPED_TRACE(wrong);
        ui_script_message();
        enter_extended_password(wrong);
        EXPECT_EQ(last_popup(), "Password entry / Password incorrect.");
        EXPECT_EQ(visible(mpanel, MPANEL_SELECT_HIDDEN1), 0);
        EXPECT_EQ(visible(tab1, TAB1_PASSWORD), 0) << "the field hides again";
        EXPECT_EQ(visible(tab1, TAB1_DESCRIPTION), 1);
        EXPECT_EQ(visible(tab1, TAB1_DESCRIPTION_FRAME), 1);
    }

    // The correct password shows all three hidden selectors and opens tab8 in place of the
    // connection panel. In these checks the selected button has the darker colour and the others
    // the lighter one.
    enter_extended_password("quillet");
    for (int b : {MPANEL_SELECT_HIDDEN1, MPANEL_SELECT_HIDDEN2, MPANEL_SELECT_HIDDEN3})
        EXPECT_EQ(visible(mpanel, b), 1);
    EXPECT_EQ(ui_panel_visible(tab8), 1);
    EXPECT_EQ(ui_panel_visible(tab1), 0);
    EXPECT_EQ(color_of(mpanel, MPANEL_SELECT_HIDDEN1), 0xC0C0C0);
    EXPECT_EQ(color_of(mpanel, MPANEL_SELECT_CONNECTION), 0xE0E0E0);
    EXPECT_EQ(visible(tab1, TAB1_PASSWORD), 0);

    // Moving to another hidden selector keeps all three visible, while an ordinary selection hides
    // them.
    press(mpanel, MPANEL_SELECT_HIDDEN2);
    EXPECT_EQ(ui_panel_visible(tab10), 1);
    EXPECT_EQ(visible(mpanel, MPANEL_SELECT_HIDDEN1), 1) << "moving between the extended panels keeps them";
    press(mpanel, MPANEL_SELECT_RECORDER);
    for (int b : {MPANEL_SELECT_HIDDEN1, MPANEL_SELECT_HIDDEN2, MPANEL_SELECT_HIDDEN3})
        EXPECT_EQ(visible(mpanel, b), 0);
}

// At start the reduced view shows the application and configuration selectors, and the connection
// selector is 258 wide.
TEST_F(LockTest, ViewSwitchBothWaysReadsThePanelsOfTheSetItLeaves) {
    // Reduced set at start.
    for (int b : full_set)
        EXPECT_EQ(visible(mpanel, b), 0);
    EXPECT_EQ(visible(mpanel, MPANEL_SELECT_QDX_PARAM), 1);
    int width = 0;
    ui_get_ctrl_geometry(mpanel, MPANEL_SELECT_CONNECTION, nullptr, nullptr, &width, nullptr);
    EXPECT_EQ(width, 258);

    // To the full set: the application panel's reference reaches the teach table.
    ui_set_int(tab12, TAB12_REFERENCE, 1234);
    press(mpanel, MPANEL_SELECT_QDX_PARAM);
    press(mpanel, MPANEL_VIEW_SWITCH);
    EXPECT_EQ(expert_status, 0);
    for (int b : full_set)
        EXPECT_EQ(visible(mpanel, b), 1);
    EXPECT_EQ(visible(mpanel, MPANEL_SELECT_QDX_PARAM), 0);
    EXPECT_EQ(visible(mpanel, MPANEL_SELECT_QDX_CONFIG), 0);
    ui_get_ctrl_geometry(mpanel, MPANEL_SELECT_CONNECTION, nullptr, nullptr, &width, nullptr);
    EXPECT_EQ(width, 63);
    EXPECT_EQ(color_of(mpanel, MPANEL_VIEW_SWITCH), 0xC0C0C0);
    EXPECT_EQ(ui_panel_visible(tab1), 1) << "the connection panel is selected";
    EXPECT_EQ(ui_panel_visible(tab12), 0);
    EXPECT_EQ(color_of(mpanel, MPANEL_SELECT_CONNECTION), 0xC0C0C0);
    int active = 0;
    ui_get_active_ctrl(mpanel, &active);
    EXPECT_EQ(active, MPANEL_SELECT_CONNECTION);
    double reference = 0;
    ui_table_get_double(tab4, TAB4_TABLE_A, 1, TEACH_COL_REFERENCE, &reference);
    EXPECT_EQ(reference, 1234.0);

    // Back to the reduced set: the teach table's reference reaches the application panel.
    ui_table_set_double(tab4, TAB4_TABLE_A, 1, TEACH_COL_REFERENCE, 2000.0);
    press(mpanel, MPANEL_VIEW_SWITCH);
    EXPECT_EQ(expert_status, 1);
    for (int b : full_set)
        EXPECT_EQ(visible(mpanel, b), 0);
    EXPECT_EQ(visible(mpanel, MPANEL_SELECT_QDX_PARAM), 1);
    EXPECT_EQ(visible(mpanel, MPANEL_SELECT_QDX_CONFIG), 1);
    ui_get_ctrl_geometry(mpanel, MPANEL_SELECT_CONNECTION, nullptr, nullptr, &width, nullptr);
    EXPECT_EQ(width, 258);
    EXPECT_EQ(color_of(mpanel, MPANEL_VIEW_SWITCH), 0xE0E0E0);
    int shown = 0;
    ui_get_int(tab12, TAB12_REFERENCE, &shown);
    EXPECT_EQ(shown, 2000);
}
