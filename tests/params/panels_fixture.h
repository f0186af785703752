/*
 * Fixture of the parameter panel tests: a scratch project folder with the
 * resource file, the program's real start-up (every panel loaded and
 * prepared, the settings panels' callbacks registered), popups answered by
 * script, and the simulated unit on a loopback TCP port when a test needs
 * one. Helpers read what the panels show, build a block whose every
 * panel-bound field holds its own value, and talk to the simulator directly
 * to check what it holds.
 */
#ifndef KORVEX_TESTS_PARAMS_PANELS_FIXTURE_H
#define KORVEX_TESTS_PARAMS_PANELS_FIXTURE_H

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "params/para_block.h"
#include "tests/link/sim_fixture.h"

class PanelsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    /* Starts the simulator on a free TCP port and links to it. */
    void link_sim(const std::vector<std::string> &args = {});
    /* Requests the simulator has received so far ("stats"). */
    long sim_requests();
    /* Requests it has received of one order ("orders"). */
    long sim_order_count(int order);
    /* The unit's RAM and ROM blocks as the simulator holds them ("dump"). */
    para_block unit_ram();
    para_block unit_rom();
    /* Writes a block into the unit's RAM (order 1), and with store also
     * into its ROM (order 3). */
    void unit_write(const para_block &block, bool store);

    /* A commit on a control, as the user's click or entry gives it. */
    void press(int panel, int control);
    /* Chooses the storage target with its button on the main panel. */
    void choose_target(int button);
    /* The status line of the numerics panel. */
    std::string status_line();

    /* Copies the shipped basic-parameter file into the project folder. */
    void install_basic_file();

    std::string dir; // scratch project folder
    sim_process sim; // the simulated unit, when started
};

/* What the parameter panels show, one line per valued control: value (or
 * selected entry, or table cells) and dimmed state. */
std::string panel_snapshot();

/* The snapshot without the lines of one panel ("tab12"). */
std::string without_panel(const std::string &snapshot, const std::string &panel);

/* Selects the first entry of a list whose label is label; fails the test
 * when there is none. */
void select_label(int panel, int control, const char *label);
/* Label of a list's selected entry. */
std::string selected_label(int panel, int control);
bool is_dimmed(int panel, int control);
int int_value(int panel, int control);

/* A block in which every field that the sensor panels show holds a value
 * of its own that the panels can show: timers running, channel B on its
 * own sensor, both oscillographs recording, filter A preset 2 in use and
 * filter B off, conditions from the lists and some only a "Special" entry
 * can carry. Fields no panel shows hold further distinct values. */
para_block panel_block();

/* Names of the fields that no sensor panel shows (acquire_PARA with
 * targets 1 to 3 leaves them as they are). */
bool shown_on_sensor_panels(const char *field);

/* The block as its 228 wire words, for readable comparisons. */
std::vector<uint16_t> words_of(const para_block &b);

#endif
