// register.cpp - hands the viewer's resource tables to the window system.
#include "viewer/resources/qvres.h"

#include "viewer/print/printids.h"

// Hands each resource table to the window system in turn and gathers the results in one flag. Each
// registering call stands left of the &&, so a refused table makes the result FALSE while the
// later ones are still registered.
BOOL RegisterViewerResources(void) {
  BOOL Ok = PmRegisterMenu(&QvpmMenu);
  Ok = PmRegisterAccelTable(&QvpmAccelTable) && Ok;
  Ok = PmRegisterIcon(&QvpmIcon) && Ok;
  Ok = PmRegisterDialog(&ProdInfoTemplate) && Ok;
  Ok = PmRegisterDialog(&SearchTemplate) && Ok;
  Ok = PmRegisterDialog(&NodeListTemplate) && Ok;
  Ok = PmRegisterDialog(&BookmarksTemplate) && Ok;
  Ok = PmRegisterDialog(&IndexListTemplate) && Ok;
  Ok = PmRegisterDialog(&FontSelectTemplate) && Ok;
  Ok = PmRegisterDialog(&FindDocTemplate) && Ok;
  Ok = PmRegisterDialog(&GoToNodeTemplate) && Ok;
  Ok = PmRegisterDialog(&PrintSetTemplate) && Ok;
  Ok = PmRegisterDialog(&PrintAllTemplate) && Ok;
  return Ok;
}
