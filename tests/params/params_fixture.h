/*
 * Shared fixture of the params tests: the user interface started offscreen
 * with popups scripted, and a panel of the test resource file with a
 * condition list, a number list, a span list and a progress display.
 */
#ifndef KORVEX_TESTS_PARAMS_FIXTURE_H
#define KORVEX_TESTS_PARAMS_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "platform/ui.h"

/* Popups that no test expected. */
inline std::string &unexpected_popups() {
    static std::string log;
    return log;
}

inline void record_unexpected_popup(int kind, const char *title, const char *text) {
    unexpected_popups() += std::to_string(kind) + " " + title + ": " + text + "\n";
}

class params_panel_test : public ::testing::Test {
  protected:
    enum { LIST = 1, NUMBERS = 2, SPAN = 3, PROGRESS = 34 };
    int panel = 0;

    void SetUp() override {
        ASSERT_EQ(ui_init(0, nullptr), 0);
        ui_script_enable(1);
        unexpected_popups().clear();
        ui_script_set_failure_hook(record_unexpected_popup);
        panel = ui_load_panel(0, KORVEX_SOURCE_DIR "/tests/params/params_test.uir", 1);
        ASSERT_GT(panel, 0);
    }
    void TearDown() override {
        EXPECT_EQ(unexpected_popups(), "");
        EXPECT_EQ(ui_script_pending(), 0) << "queued popup answers left unused";
        ui_discard_panel(panel);
        ui_script_enable(0);
    }
};

#endif
