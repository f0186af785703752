/*
 * Test fixture of the whole program: a scratch project folder with the
 * resource file, the real start-up (every panel loaded and prepared),
 * popups answered by script, and helpers to pair with the simulated unit
 * and to act as the user while a loop polls.
 */
#ifndef KORVEX_TESTS_APP_FIXTURE_H
#define KORVEX_TESTS_APP_FIXTURE_H

#include "tests/event_helpers.h"
#include "tests/link/sim_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class AppTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    /* Starts the simulator on a free TCP port with extra arguments. */
    void start_sim_tcp(const std::vector<std::string> &args = {});
    /* Chooses TCP on the connection panel with the simulator's address and
     * port, as the user would type them. */
    void choose_tcp(int port, const char *address = "127.0.0.1");
    /* Presses a button: a commit as from the top-level event loop. */
    void press(int panel, int control);
    /* Pairs and confirms (answering the RAM question with load). */
    void pair_and_confirm_tcp();

    /* The status line of the numerics panel. */
    std::string status_line();
    /* Lines of the connection log. */
    std::vector<std::string> log_lines();
    bool log_contains(const std::string &line);

    std::string dir; // scratch project folder
    sim_process sim; // the simulated unit, when started
};

/* Labels of a list control's entries, in order. */
std::vector<std::string> list_labels(int panel, int control);
/* A control's dimmed and visible state, its colour, a real value. */
int dimmed(int panel, int control);
int visible(int panel, int control);
int color_of(int panel, int control);
double value(int panel, int control);

#endif
