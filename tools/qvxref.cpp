// qvxref.cpp - the qvxref console program.
#include "tools/xref.h"

int main(int argc, char **argv) { return QvXrefMain(argc, argv); }
