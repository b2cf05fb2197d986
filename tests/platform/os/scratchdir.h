// scratchdir.h - the shared scratch folders and scoped settings (tests/support/scratch.h)
// under the plain names the platform, store and stress tests use.
#pragma once

#include "tests/support/scratch.h"

using qvtest::ScopedCwd;
using qvtest::ScopedEnv;
using qvtest::ScratchDir;
