#pragma once

#include <QtGlobal>

// The sanitizer builds run the benchmarks only to prove that they still run: tools/test sets
// BREVANT_BENCHMARK_SMALL there, and each benchmark takes its small size. Release builds, where
// the figures mean something, keep the full size.
inline int benchmarkSize(int full, int small)
{
    return qEnvironmentVariableIsSet("BREVANT_BENCHMARK_SMALL") ? small : full;
}
