// What the core takes from the C library and emscripten's libc lacks.
#include <stddef.h>
#include <sys/types.h>
#include <unistd.h>

// getrandom() as getentropy() gives it (the browser's crypto.getRandomValues); the core only
// seeds the names of its temporary files with it.
ssize_t getrandom(void* buffer, size_t length, unsigned int flags) {
    (void)flags;
    if (length > 256) length = 256;
    return getentropy(buffer, length) == 0 ? (ssize_t)length : -1;
}
