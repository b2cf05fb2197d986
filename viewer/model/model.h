// model.h - the viewer's node model in one include: records, messages, options, building,
// fetching, colours, profile, security, the message box and frame titles.
#pragma once

#include "viewer/model/bldnode.h"
#include "viewer/model/colours.h"
#include "viewer/model/document.h"
#include "viewer/model/interning.h"
#include "viewer/model/getnode.h"
#include "viewer/model/options.h"
#include "viewer/model/links.h"
#include "viewer/model/msgbox.h"
#include "viewer/model/nodeobj.h"
#include "viewer/model/nodeuse.h"
#include "viewer/model/passworddialog.h"
#include "viewer/model/qvmsgs.h"
#include "viewer/model/profile.h"
