// Under the address sanitizer, the GL driver and the libraries SDL opens at run time are
// unloaded before the leak check runs, and the leaks they keep for the process's life then show
// as "<unknown module>", which no suppression can name. Keeping every library loaded lets the
// check see their names, so tests/lsan-gl.supp can suppress those libraries and nothing else.
#if defined(__SANITIZE_ADDRESS__)
extern "C" int dlclose(void*) { return 0; }
#endif
