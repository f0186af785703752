/*
 * Access to the configuration: the screen lock (a password locks every way
 * into the configuration panels behind the lock panel until the same or the
 * master password is given), the extended settings opened with a password
 * from the connection panel, and the switch between the reduced
 * (application) and the full (sensor) panel set.
 *
 * Passwords live only in memory (user_password in main.h); nothing here
 * writes them to a file, a log or a status text, and the entry fields are
 * cleared once read.
 */
#ifndef KORVEX_APP_LOCK_H
#define KORVEX_APP_LOCK_H

/* Lock button of the configuration panel and unlock button of the lock
 * panel: locks while unlocked, unlocks while locked. A right click is
 * swallowed. */
int CC_CMDB_LOCK_UNLOCK(int panel, int control, int event, int data1, int data2);
/* Password field of the connection panel: opens the extended settings. */
int CC_PWDC_PASSWORD(int panel, int control, int event, int data1, int data2);
/* View switch of the main panel: reduced <-> full panel set. */
int CC_CBTN_EXPERT(int panel, int control, int event, int data1, int data2);

/* 1 when entry is a password that opens: the master password, or the lock
 * password once one has been set. An empty entry never matches. */
int password_accepted(const char *entry);

/* Registers the callbacks of this module. */
void register_lock_callbacks(void);

#endif
