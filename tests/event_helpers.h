/*
 * Helpers for tests that act while the program processes events: run a
 * function from the event loop later (as a user would act while an
 * exchange waits), and wait for a condition with a bound instead of
 * sleeping.
 */
#ifndef KORVEX_TESTS_EVENT_HELPERS_H
#define KORVEX_TESTS_EVENT_HELPERS_H

#include <functional>

/* Runs fn from the event loop after delay_ms. */
void later(int delay_ms, std::function<void()> fn);

/* Processes events until pred() holds or seconds pass; returns pred(). */
bool wait_until(const std::function<bool()> &pred, double seconds = 3.0);

#endif
