// Compiled only to build the precompiled headers the test binaries share.
