// main.cpp - qvpm, the viewer: argument 1 names the document, options follow.
#include "viewer/window/startup.h"

int main(int argc, char **argv) { return QvpmMain(argc, argv); }
