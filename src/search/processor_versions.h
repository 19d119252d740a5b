// Where the compiler targets x86-64, the table's hot functions come in two
// versions: one for any x86-64 processor and one for processors with pext,
// popcnt and the other x86-64-v3 instructions, picked when the program
// starts. Elsewhere, and with clang (whose version 14 takes no processor
// level as a version), there is one version.
//
// BASELINE_VERSION marks the version for any processor of a function also
// written by hand for x86-64-v3 (NEWER_VERSION); the processor picks between
// them where both are seen, so their callers sit in the same file.
// WITH_NEWER_VERSION has the compiler build both versions of one function.
#pragma once

#if defined(__x86_64__) && !defined(__clang__)
#include <immintrin.h>
#define HAS_NEWER_VERSION 1
#define BASELINE_VERSION __attribute__((target("default")))
#define NEWER_VERSION __attribute__((target("arch=x86-64-v3")))
#define WITH_NEWER_VERSION __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define HAS_NEWER_VERSION 0
#define BASELINE_VERSION
#define WITH_NEWER_VERSION
#endif
