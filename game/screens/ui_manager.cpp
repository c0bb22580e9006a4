#include "game/screens/ui_manager.h"

// The class is header-only; this file keeps one translation unit per type.
