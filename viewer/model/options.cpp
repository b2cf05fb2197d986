// options.cpp - the process-wide option bits.
#include "viewer/model/options.h"

BYTE GlobalParms = 0;
