/* Storage that answers slowly, for a program started under it (LD_PRELOAD): every pread and read
 * of a regular file waits $SLOW_READ_US microseconds before it is served (0 or unset: no wait),
 * as a library on a busy network folder would. Built as build/tests/kestrane_slow_reads.so; the
 * air check (tests/e2e/air_check.py --slow-reads) and bench_timed_start_stall run under it.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

static void wait_if_file(int fd) {
    static long us = -1;
    if (us < 0) {
        const char* v = getenv("SLOW_READ_US");
        us = v ? atol(v) : 0;
    }
    struct stat st;
    if (us <= 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    struct timespec ts = {us / 1000000, (us % 1000000) * 1000};
    nanosleep(&ts, NULL);
}

ssize_t pread(int fd, void* buf, size_t n, off_t at) {
    static ssize_t (*real)(int, void*, size_t, off_t);
    if (!real)
        real = (ssize_t(*)(int, void*, size_t, off_t))dlsym(RTLD_NEXT, "pread");
    wait_if_file(fd);
    return real(fd, buf, n, at);
}

ssize_t pread64(int fd, void* buf, size_t n, off_t at) {
    static ssize_t (*real)(int, void*, size_t, off_t);
    if (!real)
        real = (ssize_t(*)(int, void*, size_t, off_t))dlsym(RTLD_NEXT, "pread64");
    wait_if_file(fd);
    return real(fd, buf, n, at);
}

ssize_t read(int fd, void* buf, size_t n) {
    static ssize_t (*real)(int, void*, size_t);
    if (!real)
        real = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
    wait_if_file(fd);
    return real(fd, buf, n);
}
