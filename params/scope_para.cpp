/*
 * The scope settings file. Reading and writing its sections join this file
 * with the parameter panels; until then the defaults of the resource file
 * stay and nothing is written.
 */
#include "params/scope_para.h"

char scope_para_file[SYS_MAX_PATH] = "";
char qdx_basicpara[SYS_MAX_PATH] = "";

void load_scope_para(const char *) {}
void store_scope_para(const char *) {}
