// nodeuse.h - holding and letting go of a node: its use count and its release.
#pragma once

#include "viewer/model/nodeobj.h"

// Adds a holder. FALSE (nothing changed) for null or when the count is already at its
// largest value, so the count can never wrap and free a node that is still held.
BOOL UseNodeObject(NODEOBJECT *pNodeObj);

// Drops a holder: with more than one, only the count goes down (FALSE); with the last one,
// the node is freed with everything it owns and its directory and file are released (TRUE).
// Null is accepted (FALSE).
BOOL ReleaseNodeObject(NODEOBJECT *pNodeObj);

// Frees the node whatever its count: title, lines, link and highlight lists with their
// entries, index and contents targets, last-update text, the record; releases its directory
// and file when it is tied. Null is accepted.
void DiscardNodeObject(NODEOBJECT *pNodeObj);
