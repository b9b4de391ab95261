/* A preload for the day-change bench: the process's civil time (CLOCK_REALTIME, gettimeofday,
 * time) is the real time plus an offset in whole seconds read from the file that
 * $SHIFTED_TIME_FILE names, looked at again at most once a second of real time. The monotonic
 * clocks and every timer are left alone, so the program's timers run as they do on air.
 *
 *   cc -shared -fPIC -O2 -o shifted_civil_time.so shifted_civil_time.c -ldl
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/time.h>
#include <time.h>

typedef int (*clock_gettime_fn)(clockid_t, struct timespec*);

static clock_gettime_fn real_clock_gettime(void) {
    static _Atomic(clock_gettime_fn) fn;
    clock_gettime_fn f = atomic_load(&fn);
    if (!f) {
        f = (clock_gettime_fn)dlsym(RTLD_NEXT, "clock_gettime");
        atomic_store(&fn, f);
    }
    return f;
}

static long offset_seconds(void) {
    static _Atomic long offset;
    static _Atomic long read_at = -1;
    struct timespec mono;
    real_clock_gettime()(CLOCK_MONOTONIC, &mono);
    if (atomic_load(&read_at) != mono.tv_sec) {
        atomic_store(&read_at, mono.tv_sec);
        const char* path = getenv("SHIFTED_TIME_FILE");
        FILE* f = path ? fopen(path, "r") : NULL;
        long value = 0;
        if (f) {
            if (fscanf(f, "%ld", &value) == 1)
                atomic_store(&offset, value);
            fclose(f);
        }
    }
    return atomic_load(&offset);
}

int clock_gettime(clockid_t id, struct timespec* ts) {
    const int rc = real_clock_gettime()(id, ts);
    if (rc == 0 && (id == CLOCK_REALTIME || id == CLOCK_REALTIME_COARSE))
        ts->tv_sec += offset_seconds();
    return rc;
}

int gettimeofday(struct timeval* tv, void* tz) {
    struct timespec ts;
    const int rc = clock_gettime(CLOCK_REALTIME, &ts);
    (void)tz;
    if (rc == 0 && tv) {
        tv->tv_sec = ts.tv_sec;
        tv->tv_usec = ts.tv_nsec / 1000;
    }
    return rc;
}

time_t time(time_t* out) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    if (out)
        *out = ts.tv_sec;
    return ts.tv_sec;
}
