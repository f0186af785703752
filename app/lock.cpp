/*
 * Screen lock, extended settings and the view switch (see lock.h).
 *
 * While locked, every control that leads into a configuration panel or
 * changes the unit's parameters is dimmed: the selectors of both panel sets,
 * the extended-settings buttons, the view switch, SEND, GET and the storage
 * targets. RUN, VIDEO and STOP stay usable, so a locked station can still
 * be watched. Unlocking gives each of them back the state it had before.
 */
#include "app/lock.h"

#include "app/main.h"
#include "app/userif.h"
#include "link/serial_com.h"
#include "params/para_block.h"
#include "params/para_exchange.h"
#include "platform/ui.h"

#include <cstring>
#include <initializer_list>

namespace {

const int light_grey = 0xE0E0E0;  // RGB(224,224,224)
const int select_grey = 0xC0C0C0; // RGB(192,192,192)

// Both the new password and its repetition must reach this length.
const int min_password_length = 5;
const int connection_width_full = 63;     // connection selector beside the sensor panel selectors
const int connection_width_reduced = 258; // connection selector alone in its row

// Dimmed while locked.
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
const int locked_count = (int)(sizeof locked_controls / sizeof locked_controls[0]);
// Indexed like locked_controls and filled only by lock_screen.
int dimmed_before_lock[locked_count]; // each control's dimmed state when the lock came

// Selectors of the full panel set only.
const int full_set_selectors[] = {MPANEL_SELECT_CHAN_A, MPANEL_SELECT_CHAN_B,  MPANEL_SELECT_TEACH,
                                  MPANEL_SELECT_OSCI,   MPANEL_SELECT_GENERAL, MPANEL_SELECT_LINEARISATION};

const char lock_title[] = "SOFTWARE LOCK";
const char too_short_text[] =
    "The passwords you entered\nare empty. Please enter\npasswords with a minimal\nlength of 5.";
const char mismatch_text[] = "The passwords you entered\ndo not match. Please enter\nmatching passwords.";
const char wrong_text[] = "The password you entered\nis incorrect. Please enter\ncorrect password.";

// Reads a password field and clears it, so the entry does not stay on screen.
void take_password(int panel, int control, char *out, int size) {
    // If the read leaves out untouched, the entry stays empty and fails the length and match
    // checks.
    out[0] = '\0';
    ui_get_text(panel, control, out, size);
    ui_set_text(panel, control, "");
}

void wipe(char *buf, int size) {
    // The volatile writes keep these stores from being dropped as dead, since the buffer is not
    // read again.
    volatile char *p = buf;
    for (int i = 0; i < size; i++)
        p[i] = 0;
}

// Both fields are read and cleared before any check, so a rejected entry also leaves the screen. A
// new password must be at least 5 characters and typed twice the same.
void lock_screen(void) {
    char entry[32], repeat[32];
    take_password(tab13, TAB13_PASSWORD_NEW, entry, sizeof entry);
    take_password(tab13, TAB13_PASSWORD_REPEAT, repeat, sizeof repeat);
    if ((int)std::strlen(entry) < min_password_length || (int)std::strlen(repeat) < min_password_length) {
        ui_message_popup(lock_title, too_short_text);
    } else if (std::strcmp(entry, repeat) != 0) {
        ui_message_popup(lock_title, mismatch_text);
    } else {
        // From here on, password_accepted accepts this password as well as the master password.
        std::memcpy(user_password, entry, sizeof user_password);
        lock_status = 1;
        for (int i = 0; i < locked_count; i++) {
            // Zeroed first, so a control whose state cannot be read is restored as undimmed.
            dimmed_before_lock[i] = 0;
            ui_get_dimmed(mpanel, locked_controls[i], &dimmed_before_lock[i]);
            ui_set_dimmed(mpanel, locked_controls[i], 1);
        }
        // Every configuration panel is hidden and only the lock panel is shown.
        for (int *t :
             {&tab1, &tab2, &tab3, &tab4, &tab5, &tab6, &tab7, &tab8, &tab9, &tab10, &tab11, &tab12, &tab13})
            ui_hide_panel(*t);
        ui_display_panel(tab14);
    }
    // The local copies are wiped on every path, including both failures.
    wipe(entry, sizeof entry);
    wipe(repeat, sizeof repeat);
}

// Example: SEND was enabled before the lock, the link has since closed and the file target is off.
// SEND then comes back dimmed.
void unlock_screen(void) {
    char entry[32];
    take_password(tab14, TAB14_PASSWORD, entry, sizeof entry);
    if (password_accepted(entry)) {
        lock_status = 0;
        // SEND and GET also follow the link, which may have closed meanwhile
        // (they work without it only for the file target).
        int to_file = 0;
        ui_get_int(mpanel, MPANEL_TARGET_FILE, &to_file);
        const int link_gone = connect.status != 1 && !to_file;
        for (int i = 0; i < locked_count; i++) {
            const int c = locked_controls[i];
            const int follows_link = c == MPANEL_SEND || c == MPANEL_GET;
            ui_set_dimmed(mpanel, c, dimmed_before_lock[i] || (follows_link && link_gone));
        }
        ui_hide_panel(tab14);
        ui_display_panel(tab13);
    } else {
        ui_message_popup(lock_title, wrong_text);
    }
    wipe(entry, sizeof entry);
}

} // namespace

// The master password is checked first. Before a lock sets user_password, its empty first
// character keeps every other entry from matching.
int password_accepted(const char *entry) {
    if (!entry || !*entry) return 0;
    if (std::strcmp(entry, master_password) == 0) return 1;
    return user_password[0] != '\0' && std::strcmp(entry, user_password) == 0 ? 1 : 0;
}

int CC_CMDB_LOCK_UNLOCK(int, int, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT) return 0;
    if (lock_status == 0)
        lock_screen();
    else
        unlock_screen();
    return 0;
}

// The extended settings open only while unlocked. Either outcome hides the password field again
// and shows the description.
int CC_PWDC_PASSWORD(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT) return 0;
    char entry[32];
    take_password(panel, control, entry, sizeof entry);
    if (password_accepted(entry) && !lock_status) {
        // All fourteen panels are hidden, including the lock panel, before tab8 is shown.
        for (int *t : {&tab1, &tab2, &tab3, &tab4, &tab5, &tab6, &tab7, &tab8, &tab9, &tab10, &tab11, &tab12,
                       &tab13, &tab14})
            ui_hide_panel(*t);
        for (int b : {MPANEL_SELECT_CONNECTION, MPANEL_SELECT_CHAN_A, MPANEL_SELECT_CHAN_B,
                      MPANEL_SELECT_TEACH, MPANEL_SELECT_RECORDER, MPANEL_SELECT_OSCI, MPANEL_SELECT_GENERAL,
                      MPANEL_SELECT_LINEARISATION, MPANEL_SELECT_QDX_PARAM, MPANEL_SELECT_QDX_CONFIG,
                      MPANEL_SELECT_HIDDEN2, MPANEL_SELECT_HIDDEN3})
            ui_set_color(mpanel, b, light_grey);
        ui_set_color(mpanel, MPANEL_SELECT_HIDDEN1, select_grey);
        for (int b : {MPANEL_SELECT_HIDDEN1, MPANEL_SELECT_HIDDEN2, MPANEL_SELECT_HIDDEN3})
            ui_set_visible(mpanel, b, 1);
        ui_display_panel(tab8);
    } else {
        ui_message_popup("Password entry", "Password incorrect.");
    }
    wipe(entry, sizeof entry);
    ui_set_visible(panel, TAB1_PASSWORD, 0);
    ui_set_visible(panel, TAB1_PASSWORD_FRAME, 0);
    ui_set_visible(panel, TAB1_DESCRIPTION, 1);
    ui_set_visible(panel, TAB1_DESCRIPTION_FRAME, 1);
    return 0;
}

// While locked, the switch does nothing. An expert_status of 1 is the reduced set, so a nonzero
// value switches to the full set and stores 0. The parameters are acquired before the switch and
// updated after it. The connection panel is then selected.
int CC_CBTN_EXPERT(int panel, int, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT || lock_status) return 0;
    const int to_full = expert_status != 0;
    acquire_PARA(&para_qdx, to_full ? TARGET_QDX_RAM : TARGET_RAM);
    ui_set_color(panel, MPANEL_VIEW_SWITCH, to_full ? select_grey : light_grey);
    for (int b : full_set_selectors)
        ui_set_visible(panel, b, to_full);
    for (int b : {MPANEL_SELECT_QDX_PARAM, MPANEL_SELECT_QDX_CONFIG})
        ui_set_visible(panel, b, !to_full);
    // The connection selector is narrow beside the full set's selectors and wide when alone.
    ui_set_ctrl_width(panel, MPANEL_SELECT_CONNECTION,
                      to_full ? connection_width_full : connection_width_reduced);
    expert_status = to_full ? 0 : 1;
    update_PARA(&para_qdx);
    select_panel(MPANEL_SELECT_CONNECTION);
    ui_set_active_ctrl(panel, MPANEL_SELECT_CONNECTION);
    return 0;
}

// The names must match the callback names of the resource file.
void register_lock_callbacks(void) {
    ui_register_callback("CC_CMDB_LOCK_UNLOCK", CC_CMDB_LOCK_UNLOCK);
    ui_register_callback("CC_PWDC_PASSWORD", CC_PWDC_PASSWORD);
    ui_register_callback("CC_CBTN_EXPERT", CC_CBTN_EXPERT);
}
