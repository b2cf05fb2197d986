// accel.cpp - the viewer's accelerators; character keys match upper and lower case alike.
#include "platform/pm/pm.h"
#include "viewer/resources/qvres.h"

#include "viewer/window/menuids.h"

namespace {

const ACCELDEF Accels[] = {
    {AF_CHAR | AF_ALT, 'x', IDM_EXIT},
    {AF_CHAR | AF_ALT, 'e', IDM_EDIT},
    {AF_CHAR | AF_CONTROL, 'f', IDM_FIRST},
    {AF_CHAR | AF_CONTROL, 'b', IDM_BOTTOM},
    {AF_CHAR | AF_CONTROL, 't', IDM_TOP},
    {AF_CHAR | AF_ALT, 's', IDM_SEARCH},
    {AF_CHAR | AF_ALT, 'n', IDM_NEXT},
    // Finding across the document, and the way forward.
    {AF_CHAR | AF_CONTROL, 's', IDM_FINDDOC},
    {AF_CHAR | AF_CONTROL, 'g', IDM_GOTONODE},
    {AF_VIRTUALKEY | AF_SHIFT, VK_BACKSPACE, IDM_FORWARD},
    {AF_VIRTUALKEY, VK_F1 + 2, IDM_NEXTHIT},
    {AF_VIRTUALKEY | AF_SHIFT, VK_F1 + 2, IDM_PREVHIT},
    // Zoom: Ctrl with plus (or the = key it shares), minus, 0.
    {AF_CHAR | AF_CONTROL, '+', IDM_ZOOMIN},
    {AF_CHAR | AF_CONTROL, '=', IDM_ZOOMIN},
    {AF_CHAR | AF_CONTROL, '-', IDM_ZOOMOUT},
    {AF_CHAR | AF_CONTROL, '0', IDM_ZOOMAUTO},
    // Documents and bookmarks.
    {AF_CHAR | AF_CONTROL, 'o', IDM_OPEN},
    {AF_CHAR | AF_CONTROL, 'd', IDM_ADDBOOKMARK},
};

}  // namespace

const ACCELTABLEDEF QvpmAccelTable = {ID_QVPM, Accels, sizeof(Accels) / sizeof(Accels[0])};
