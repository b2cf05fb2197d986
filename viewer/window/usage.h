// usage.h - the command line's own options: --help / -h and --version.
//
//   PrintUsage        writes the usage (options, environment variables, files) to a stream
//   PrintVersion      writes "qvpm VERSION" to a stream
//   InfoOptionResult  for argument 1 of --help, -h or --version: prints, returns 0; else -1
#pragma once

#include <cstdio>

void PrintUsage(FILE *pOut);
void PrintVersion(FILE *pOut);

// Handles an information option given as argument 1; -1 when argument 1 is none of them (the
// viewer then starts as usual).
int InfoOptionResult(int argc, char **pArgv);
