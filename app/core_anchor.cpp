/*
 * Keeps the core library non-empty while folders are added one by one.
 * Holds no code.
 */
