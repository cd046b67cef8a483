// A tiny module for the module-loading tests: one export to bind by name.
extern "C" __attribute__((visibility("default"))) int KvTestPlugAnswer() {
    return 42;
}
