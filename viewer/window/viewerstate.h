// viewerstate.h - what a scripted run writes about each viewer window in its "state" file.
#pragma once

#include <string>
#include <vector>

#include "viewer/window/windata.h"

// Appends the lines that describe the window of the frame hwndFrame: the node shown, the back
// stack, the top row and column, the link under the cursor and the search hit.
void ViewerStateLines(HWND hwndFrame, std::vector<std::string> &Lines);

// Installs ViewerStateLines as the test driver's state hook.
void InstallViewerStateHook(void);
