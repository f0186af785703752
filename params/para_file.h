/*
 * Parameter files: a parameter block as 100 named sections of a settings
 * document, the form of the user's parameter files, the basic-parameter
 * file and the scope settings file. Pure: touches only the block and the
 * document it is given; the file dialog, the error popups and the progress
 * display are para_file_dialog.h's. Checks no value against the limits; the
 * unit does that.
 */
#ifndef KORVEX_PARAMS_PARA_FILE_H
#define KORVEX_PARAMS_PARA_FILE_H

#include "params/para_block.h"
#include "support/inifile.h"

/* Number of sections of a parameter file. */
#define PARA_FILE_SECTIONS 100

/* Results of the parameter file operations: 0 success, negative failure. */
enum {
    PARA_FILE_OK = 0,
    PARA_FILE_CANCELLED = -1,      /* the user cancelled the file dialog */
    PARA_FILE_UNREADABLE = -2,     /* the file could not be read */
    PARA_FILE_NOT_PARAMETERS = -3, /* the document holds none of the parameter sections */
    PARA_FILE_WRITE_FAILED = -4,   /* the file could not be written */
    PARA_FILE_NO_MEMORY = -5,      /* the document could not be built */
    PARA_FILE_INCOMPLETE = -6      /* sections or values missing; the block was kept */
};

/* Text for a result code ("Done.", "Could not write the file.", ...). */
const char *para_file_strerror(int code);

/* Told the number of sections done (0..99) after each section. */
typedef void (*para_progress_fn)(int sections_done);

/* Puts the block's 100 sections into doc in file order: values as signed
 * decimal integers (the scan interval divided by 60, in us), booleans as
 * True/False, conditions as their bit keys; "Max. value" from max and
 * "Min. value" from min for each limit block that is not null. progress
 * may be null. Returns PARA_FILE_OK or PARA_FILE_NO_MEMORY. */
int para_doc_save(ini_doc *doc, const para_block *block, const para_block *max, const para_block *min,
                  para_progress_fn progress);

/* 1 when doc holds at least one of the parameter sections, else 0. */
int para_doc_has_parameters(ini_doc *doc);

/* Counts the sections of doc that are complete: present with every key the
 * section is written with, each converting to its type (condition
 * sections: present). The name of the first section that is not complete
 * goes to first_missing (at most size - 1 characters; empty when all are
 * complete); first_missing may be null. Returns 0..PARA_FILE_SECTIONS. */
int para_doc_complete_sections(ini_doc *doc, char *first_missing, int size);

/* Reads the 100 sections from doc into block. A field changes only when its
 * key is present and converts: 16-bit fields take the low 16 bits of the
 * value, the teach values and analog offsets all 32 bits, the scan interval
 * the value times 60 (low 16 bits), booleans 1 or 0. Condition sections are
 * read whole, so a missing condition section clears that condition. Limit
 * and option keys are not read. A document without any of the parameter
 * sections is not a parameter set: it changes nothing and yields
 * PARA_FILE_NOT_PARAMETERS. progress may be null. Returns PARA_FILE_OK or
 * PARA_FILE_NOT_PARAMETERS. */
int para_doc_load(ini_doc *doc, para_block *block, para_progress_fn progress);

/* What a parameter file section holds, for code that walks the sections. */
enum {
    PARA_FIELD_VALUE,     /* one signed value (16 or 32 bits) */
    PARA_FIELD_BOOL,      /* a flag: non-zero on */
    PARA_FIELD_EVAL_MODE, /* an evaluation mode number */
    PARA_FIELD_FILTER,    /* the 18 words of an IIR filter */
    PARA_FIELD_SCALING,   /* gain, shift and 32-bit offset of an analog output characteristic */
    PARA_FIELD_CONDITION  /* a condition of the section's cond_kind */
};

struct para_section_info {
    const char *name; // section name in the file
    int field;        // PARA_FIELD_*
    int word;         // index of its first word in the block
    int words;        // words it covers
    int cond_kind;    // COND_EVENT, COND_COMBINED or COND_COMBINED_R2 for conditions, else -1
};

/* Section index (0..PARA_FILE_SECTIONS-1, file order) described in info.
 * Returns 0, or -1 for an index out of range (info unchanged). */
int para_file_section(int index, para_section_info *info);

#endif
