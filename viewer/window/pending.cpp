// pending.cpp - commands whose modules are not yet in the tree: each does nothing.
//
// A module that carries out one of these defines it and deletes it here.
#include "viewer/window/commands.h"

