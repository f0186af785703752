/*
 * Settings documents and the settings file syntax shared by every settings
 * file of the program (parameter files, the scope settings file, the
 * basic-parameter file, the sensor list) and by the user-interface resource
 * file.
 *
 * A document is an ordered list of sections, each an ordered list of tagged
 * items. Section names and tags match without regard to letter case and to
 * surrounding white space. Files are written through a temporary file that
 * is flushed to disk and then renamed over the target, so the target always
 * holds either its old or its new content.
 *
 * Uses the C library only; no user interface.
 */
#ifndef KORVEX_SUPPORT_INIFILE_H
#define KORVEX_SUPPORT_INIFILE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Error codes (negative results). */
enum {
    INI_ERR_OUT_OF_MEMORY = -12,
    INI_ERR_MISSING_ARGUMENT = -65,
    INI_ERR_ACCESS_DENIED = -95,
    INI_ERR_DISK_FULL = -97,
    INI_ERR_OPEN_FOR_READING = -5001,
    INI_ERR_READING = -5002,
    INI_ERR_NO_TEMP_NAME = -5003,
    INI_ERR_CREATE_TEMP = -5004,
    INI_ERR_WRITING = -5010,      /* the temporary file could not be written or renamed */
    INI_ERR_INVALID_NAME = -5011, /* a section name or tag that the file syntax cannot hold */
    INI_ERR_INVALID_INTEGER = -5021,
    INI_ERR_INVALID_DOUBLE = -5023,
    INI_ERR_INVALID_BOOLEAN = -5024
};

typedef struct ini_doc ini_doc;

/* New empty document; sorted 1 keeps sections sorted by name, 0 keeps them
 * in order of creation. Null when out of memory. */
ini_doc *ini_new(int sorted);
/* Releases the document; null is allowed. */
void ini_dispose(ini_doc *doc);

/* Adds the sections and items of the file to the document. 0 on success,
 * negative on failure (what was read before the failure stays). */
int ini_read_from_file(ini_doc *doc, const char *path);
/* Adds the sections and items of a settings text of size bytes held in
 * memory, read exactly as a file would be. 0 on success, negative on
 * failure (what was read before the failure stays). */
int ini_read_from_memory(ini_doc *doc, const char *data, size_t size);
/* Writes the whole document to path through a temporary file "ini$$XXXX.TMP"
 * in the same folder, synced to disk and renamed over the target. 0 on
 * success. Failures: -65 null argument, -95 the target exists and cannot be
 * written (or the rename was refused), -97 disk full, -5003 no unused
 * temporary name, -5004 the temporary file cannot be created, -5010 other
 * write failure, -5011 an item that no line of 255 characters can hold.
 * On failure the target is left as it was and the temporary file removed. */
int ini_write_to_file(ini_doc *doc, const char *path);
/* Removes the temporary files "ini$$XXXX.TMP" (four hexadecimal digits)
 * that an interrupted ini_write_to_file left in folder, when they are at
 * least min_age seconds old (younger ones may belong to a save that is
 * still running). Other files are never touched. Returns how many were
 * removed, or -65 for a null folder. */
int ini_remove_stray_temp_files(const char *folder, double min_age);
/* Makes the text ini_write_to_file would write, in memory: *text gets a
 * zero-terminated copy (release it with ini_free_text) and *size its length
 * without the terminator. 0 on success; -65 null argument, -5011 an item no
 * line can hold, or out of memory; then *text is null and *size 0. */
int ini_write_to_memory(ini_doc *doc, char **text, size_t *size);
/* Releases a text from ini_write_to_memory; null is allowed. */
void ini_free_text(char *text);

/* Put: creates the section at the end if missing; replaces every item with
 * the tag by one new item in the place of the first, or appends. 0 or a
 * negative error: -65 for a null argument, -5011 for a section name with
 * "]" or a line break or longer than 253 bytes, or a tag that is blank,
 * holds "=" or a line break, starts with "[" or ";", or is longer than 160
 * bytes (such names would not read back as written). */
int ini_put_int(ini_doc *doc, const char *section, const char *tag, long value);
int ini_put_uint(ini_doc *doc, const char *section, const char *tag, unsigned long value);
int ini_put_double(ini_doc *doc, const char *section, const char *tag, double value);
int ini_put_bool(ini_doc *doc, const char *section, const char *tag, int value);
int ini_put_string(ini_doc *doc, const char *section, const char *tag, const char *value);

/* Get: 1 when found and converted (stored in the destination), 0 when the
 * section or item is missing or its value is empty or blank (destination
 * unchanged; the string getter then stores an empty string), negative when
 * the value does not convert (destination unchanged). */
int ini_get_int(ini_doc *doc, const char *section, const char *tag, int *value);
int ini_get_uint(ini_doc *doc, const char *section, const char *tag, unsigned int *value);
int ini_get_double(ini_doc *doc, const char *section, const char *tag, double *value);
int ini_get_bool(ini_doc *doc, const char *section, const char *tag, int *value);
/* Copies at most size - 1 bytes and a terminating zero. */
int ini_get_string(ini_doc *doc, const char *section, const char *tag, char *buf, int size);
/* Length in bytes of the unescaped string value (0 when missing). */
int ini_get_string_length(ini_doc *doc, const char *section, const char *tag);

/* 1 when the section exists, else 0. */
int ini_section_exists(ini_doc *doc, const char *section);
int ini_section_count(ini_doc *doc);
/* Name of the n-th section, n counted from 1. 1 when it exists, else 0. */
int ini_section_name(ini_doc *doc, int n, char *buf, int size);
/* Number of items in the section (0 when missing). */
int ini_item_count(ini_doc *doc, const char *section);
/* Tag of the n-th item of the section, n counted from 1. 1 or 0. */
int ini_item_tag(ini_doc *doc, const char *section, int n, char *buf, int size);
/* Line number at which the item was read (0 when put, not read). */
int ini_item_line(ini_doc *doc, const char *section, const char *tag);

/* Text for an error code ("Could Not Open File For Reading", ...). */
const char *ini_error_text(int code);

#ifdef __cplusplus
}
#endif

#endif
