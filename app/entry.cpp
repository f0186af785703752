/*
 * Process entry of the scope: everything else is scope_main's.
 */
#include "app/main.h"

int main(int argc, char **argv) {
    return scope_main(argc, argv);
}
