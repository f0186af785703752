/*
 * The two settings files beside the program: the scope settings file (last
 * directory, connection lists, window layout, description, linearisation
 * files and the working parameter set), read once at start-up and written
 * when the main window closes, and the basic-parameter file
 * "QDX_BASIC_PARAMETER.ini", the parameter set on which the application
 * panels build.
 *
 * Reads and writes only these files; applying the scope settings touches the
 * connection panel's lists and fields, the window geometry and titles, the
 * linearisation paths and, through update_PARA, the parameter panels.
 */
#ifndef KORVEX_PARAMS_SCOPE_PARA_H
#define KORVEX_PARAMS_SCOPE_PARA_H

#include "params/para_block.h"
#include "platform/sys.h"

extern char scope_para_file[SYS_MAX_PATH]; // full path of the scope settings file
extern char qdx_basicpara[SYS_MAX_PATH];   // full path of "QDX_BASIC_PARAMETER.ini"

/* File name of the basic-parameter file, beside the program. */
#define QDX_BASIC_FILE_NAME "QDX_BASIC_PARAMETER.ini"

/* Reads the scope settings file at path and applies what it holds: the last
 * directory (else the file's own directory), the baud rate, port list, TCP
 * port and address list of the connection panel (defaults when a list
 * section holds no usable entry), window geometry or maximised state, the
 * description with the window titles, the linearisation file paths (only
 * files that exist), and the parameter sections into para_pc, shown with
 * update_PARA. A missing or unreadable file applies nothing and reports
 * nothing. Port entries that are neither a COM port nor a serial device
 * (connection_settings.h) and addresses longer than
 * 63 characters are skipped; window sizes below 1 pixel are ignored. */
void load_scope_para(const char *path);
/* A file that is present but could not be read in full (a read error, a
 * zero byte, or content without any of the sections above) is noted on
 * stderr and marked for the copy that store_scope_para keeps. */

/* Writes the scope settings file at path from the current state: the
 * sections of load_scope_para in the same order, then the 100 parameter
 * sections of para_pc without limit keys. When load_scope_para found this
 * file present but not readable in full, the file is first copied to
 * path + ".bak". Returns 0, SCOPE_SAVE_NO_BACKUP when that copy failed
 * (nothing written), or the settings writer's error code; on failure the
 * file keeps its previous content. */
int store_scope_para(const char *path);
#define SCOPE_SAVE_NO_BACKUP (-1) /* the unreadable file could not be kept as .bak; not replaced */

/* Sets qdx_basicpara to the program's directory joined with
 * QDX_BASIC_FILE_NAME. Returns 0, or -1 when the path does not fit
 * (qdx_basicpara is then empty). */
int set_basic_para_path(void);

/* Results of the basic-parameter file operations. */
enum {
    BASIC_PARA_OK = 0,
    BASIC_PARA_MISSING = -1,    /* the file does not exist */
    BASIC_PARA_UNREADABLE = -2, /* the file cannot be read or holds no parameter sections */
    BASIC_PARA_WRITE_FAILED = -3,
    BASIC_PARA_INCOMPLETE = -4 /* the file lacks sections or values: no block is built from it */
};

/* Reads the basic-parameter file (path set with set_basic_para_path) into
 * block as a parameter file: keys that are missing leave fields unchanged.
 * A missing file shows "ERROR" / "Could not find\n\"QDX_BASIC_PARAMETER.ini\"
 * file" and returns BASIC_PARA_MISSING; a file that cannot be read or holds
 * no parameter sections shows "ERROR" / "Error while reading\n
 * \"QDX_BASIC_PARAMETER.ini\" file" and returns BASIC_PARA_UNREADABLE; a file
 * whose parameter sections are not all complete shows "ERROR" with the
 * file's path, how many sections are complete and the first one that is
 * not, and returns BASIC_PARA_INCOMPLETE. The block is unchanged on
 * failure. */
int read_basic_para(para_block *block);

/* Writes block as the basic-parameter file (path set with
 * set_basic_para_path), with the limit keys of the limit blocks in use
 * (pt_para_max, pt_para_min) when they are known. A failed write shows
 * "ERROR" / "Error while writing\n\"QDX_BASIC_PARAMETER.ini\" file", leaves
 * the file as it was and returns BASIC_PARA_WRITE_FAILED; else
 * BASIC_PARA_OK. */
int write_basic_para(const para_block *block);

#endif
