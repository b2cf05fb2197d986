// modelapi.h - the node model and platform headers the window modules build on, in one place.
#pragma once

#include "platform/os/ostypes.h"
#include "platform/pm/pm.h"
#include "platform/pm/gpi.h"
#include "listhndl/listhndl.h"
