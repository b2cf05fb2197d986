// globparm.cpp - the process-wide option bits.
#include "viewer/model/globparm.h"

BYTE GlobalParms = 0;
