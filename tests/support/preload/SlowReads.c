/* Storage that answers slowly, for a program started under it (LD_PRELOAD): every pread and read
 * of a regular file waits $SLOW_READ_US microseconds before it is served (0 or unset: no wait),
 * as a library on a busy network folder would. Built as build/tests/kestrane_slow_reads.so; the
 * air check (tests/e2e/air_check.py --slow-reads) and bench_timed_start_stall run under it.
 * With $SLOW_READ_STALL_US and $SLOW_READ_STALL_EVERY set, every STALL_EVERY-th such read waits
 * STALL_US microseconds more, as a disk busy writing back gigabytes holds up a read now and then
 * (bench/air_under_load.py --stall); with $SLOW_READ_STALL_MIN_BYTES only reads of at least that
 * many bytes count (a player's block reads, not the small reads of settings and headers).
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

static long env_number(const char* name) {
    const char* v = getenv(name);
    return v ? atol(v) : 0;
}

static void wait_us(long us) {
    struct timespec ts = {us / 1000000, (us % 1000000) * 1000};
    nanosleep(&ts, NULL);
}

static void wait_if_file(int fd, size_t n) {
    static long us = -1, stall_us = 0, stall_every = 0, stall_min = 0;
    static unsigned long reads = 0;
    if (us < 0) {
        stall_us = env_number("SLOW_READ_STALL_US");
        stall_every = env_number("SLOW_READ_STALL_EVERY");
        stall_min = env_number("SLOW_READ_STALL_MIN_BYTES");
        us = env_number("SLOW_READ_US");
    }
    struct stat st;
    if ((us <= 0 && (stall_us <= 0 || stall_every <= 0)) || fstat(fd, &st) != 0 ||
        !S_ISREG(st.st_mode))
        return;
    if (us > 0)
        wait_us(us);
    if (stall_us > 0 && stall_every > 0 && n >= (size_t)stall_min &&
        __atomic_add_fetch(&reads, 1, __ATOMIC_RELAXED) % (unsigned long)stall_every == 0)
        wait_us(stall_us);
}

ssize_t pread(int fd, void* buf, size_t n, off_t at) {
    static ssize_t (*real)(int, void*, size_t, off_t);
    if (!real)
        real = (ssize_t(*)(int, void*, size_t, off_t))dlsym(RTLD_NEXT, "pread");
    wait_if_file(fd, n);
    return real(fd, buf, n, at);
}

ssize_t pread64(int fd, void* buf, size_t n, off_t at) {
    static ssize_t (*real)(int, void*, size_t, off_t);
    if (!real)
        real = (ssize_t(*)(int, void*, size_t, off_t))dlsym(RTLD_NEXT, "pread64");
    wait_if_file(fd, n);
    return real(fd, buf, n, at);
}

ssize_t read(int fd, void* buf, size_t n) {
    static ssize_t (*real)(int, void*, size_t);
    if (!real)
        real = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
    wait_if_file(fd, n);
    return real(fd, buf, n);
}
