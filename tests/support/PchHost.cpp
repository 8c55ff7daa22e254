// Compiles nothing of its own: the target around this file builds the
// precompiled headers that the test executables of its kind reuse.
