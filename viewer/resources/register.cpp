// register.cpp - hands the viewer's resource tables to the window system.
#include "viewer/resources/qvres.h"

BOOL RegisterViewerResources(void) {
  BOOL Ok = PmRegisterMenu(&QvpmMenu);
  Ok = PmRegisterAccelTable(&QvpmAccelTable) && Ok;
  Ok = PmRegisterIcon(&QvpmIcon) && Ok;
  Ok = PmRegisterDialog(&ProdInfoTemplate) && Ok;
  Ok = PmRegisterDialog(&SearchTemplate) && Ok;
  Ok = PmRegisterDialog(&NodeListTemplate) && Ok;
  Ok = PmRegisterDialog(&IndexListTemplate) && Ok;
  Ok = PmRegisterDialog(&FontSelectTemplate) && Ok;
  return Ok;
}
