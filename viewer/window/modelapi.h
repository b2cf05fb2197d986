// modelapi.h - the node model and platform headers the window modules build on, in one place.
#pragma once

#include "common/linktarg.h"
#include "common/qvpath.h"
#include "listhndl/listhndl.h"
#include "platform/os/ostypes.h"
#include "platform/pm/gpi.h"
#include "platform/pm/pm.h"
#include "viewer/model/model.h"
