// qvinfo.cpp - the qvinfo console program.
#include "tools/infotool.h"

int main(int argc, char **argv) { return QvInfoMain(argc, argv); }
