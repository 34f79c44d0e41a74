// Starting the IDE from the main window's state.
#include "Main.h"

void TQuorvane::BootClick(TObject*) {}
