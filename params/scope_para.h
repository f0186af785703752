/*
 * The scope settings file beside the program (window layout, connection
 * lists, description, linearisation files and the working parameter set),
 * read once at start-up and written when the main window closes, and the
 * path of the basic-parameter file.
 */
#ifndef KORVEX_PARAMS_SCOPE_PARA_H
#define KORVEX_PARAMS_SCOPE_PARA_H

#include "platform/sys.h"

extern char scope_para_file[SYS_MAX_PATH]; // full path of the scope settings file
extern char qdx_basicpara[SYS_MAX_PATH];   // full path of "QDX_BASIC_PARAMETER.ini"

/* Reads the scope settings file and applies it; a missing or unreadable file
 * leaves the defaults. */
void load_scope_para(const char *path);
/* Writes the scope settings file from the current state. */
void store_scope_para(const char *path);

#endif
