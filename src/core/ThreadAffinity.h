#pragma once
// Restricts the calling thread to the first processor, as the acquisition threads are
// (best effort: a refusal leaves the thread where it was).
#include <pthread.h>
#include <sched.h>

inline void RestrictToFirstProcessor()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(0, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}
