// qvtree.cpp - the qvtree console program.
#include "tools/tree.h"

int main(int argc, char **argv) { return QvTreeMain(argc, argv); }
