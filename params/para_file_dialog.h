/*
 * Parameter files as the user handles them: the file dialog with the
 * directories it remembers, the error popups and the progress display of
 * the numerics panel around the pure document form (para_file.h). Panel
 * code.
 */
#ifndef KORVEX_PARAMS_PARA_FILE_DIALOG_H
#define KORVEX_PARAMS_PARA_FILE_DIALOG_H

#include "params/para_file.h"
#include "support/sys.h"

/* Directory last used in a file dialog (drive and directory, with a
 * trailing separator); the scope settings file keeps it between runs. */
extern char last_directory[SYS_MAX_PATH];
/* Directory of the last parameter file chosen. */
extern char work_dirname[SYS_MAX_PATH];
/* Path of the last parameter file chosen. */
extern char para_pathname[SYS_MAX_PATH];

/* Puts the block's 100 sections into doc in file order: values as signed
 * decimal integers (the scan interval divided by 60, in us), booleans as
 * True/False, conditions as their bit keys; "Max. value" from max and
 * "Min. value" from min for each limit block that is not null.
 *
 * With doc null: asks for a file (save dialog in last_directory), remembers
 * its directory in last_directory and work_dirname, builds a new unsorted
 * document, writes it to para_pathname and disposes of it.
 *
 * The progress display of the numerics panel counts down from 99 to 0.
 * Returns PARA_FILE_OK, PARA_FILE_CANCELLED, PARA_FILE_WRITE_FAILED (the
 * target file is left as it was) or PARA_FILE_NO_MEMORY. */
int parameter_save2file(ini_doc *doc, const para_block *block, const para_block *max, const para_block *min);

/* Reads the 100 sections from doc into block. A field changes only when its
 * key is present and converts: 16-bit fields take the low 16 bits of the
 * value, the teach values and analog offsets all 32 bits, the scan interval
 * the value times 60 (low 16 bits), booleans 1 or 0. Condition sections are
 * read whole, so a missing condition section clears that condition. Limit
 * and option keys are not read.
 *
 * With doc null: asks for a file (load dialog), remembers its directory,
 * reads it into a new document and disposes of it at the end. A file that
 * cannot be read shows "Error" / "Error while reading ini-file".
 *
 * A document without any of the parameter sections is not a parameter set:
 * it changes nothing and yields PARA_FILE_NOT_PARAMETERS (with the same
 * popup when the file was chosen here).
 * Returns PARA_FILE_OK, PARA_FILE_CANCELLED, PARA_FILE_UNREADABLE,
 * PARA_FILE_NOT_PARAMETERS or PARA_FILE_NO_MEMORY; the block is unchanged
 * on every failure. */
int parameter_file2para(ini_doc *doc, para_block *block);

#endif
