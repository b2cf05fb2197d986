// runprog.h - runs a console program for the document checks and collects its standard output.
#pragma once

#include <string>
#include <vector>

namespace doccheck {

// Runs argv[0] (a path, not searched on PATH) with the arguments argv[1..], without a shell,
// standard output collected into *out when out is not null (with standard error too when
// withErrors is set). Returns the exit code, or -1 when the program could not be started or
// did not end normally (a program still running after two minutes is ended).
int RunProgram(const std::vector<std::string> &argv, std::string *out, bool withErrors = false);

}  // namespace doccheck
