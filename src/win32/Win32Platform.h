#pragma once
// The Win32 adapters every front end uses alike; each front end adds the
// ones it needs its own way (files, message pump, boxes, dialogs).
#include "win32/Win32Clock.h"
#include "win32/Win32CodePage.h"
#include "win32/Win32ComFactory.h"
#include "win32/Win32LanguageServices.h"
#include "win32/Win32Registry.h"
#include "win32/Win32ResourceStrings.h"

namespace fw {

struct Win32Platform {
    Win32Registry registry;
    Win32CodePage codePage;
    Win32Clock clock;
    Win32ResourceStrings resources;
    Win32ComFactory com;
    Win32LanguageServices languageServices;
};

}  // namespace fw
