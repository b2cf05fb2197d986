// qvindex.cpp - the qvindex console program.
#include "tools/index.h"

int main(int argc, char **argv) { return QvIndexMain(argc, argv); }
