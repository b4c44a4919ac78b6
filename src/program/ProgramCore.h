#pragma once
// The core modules that own the process-wide values, as every front end
// (the window, the console program) composes them over its adapters.
#include "core/Pacer.h"
#include "core/RegistryAPI.h"
#include "core/RunLog.h"
#include "localize/LanguageState.h"
#include "localize/Languages.h"
#include "localize/StringTable.h"
#include "localize/TitledMessageBoxes.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Collation.h"
#include "platform/Files.h"
#include "platform/LanguageServices.h"
#include "platform/MessageBoxes.h"
#include "platform/MessagePump.h"
#include "platform/Registry.h"
#include "platform/ResourceStrings.h"
#include "selection/SubscriberGrid.h"
#include "selection/SelectionLists.h"

namespace fw {

struct ProgramPlatform {
    IRegistry& registry;
    ICodePage& codePage;
    IFiles& files;
    IClock& clock;
    IMessagePump& pump;
    IResourceStrings& resources;
    ILanguageServices& languageServices;
    IMessageBoxes& boxes;
    const ICollation& collation;  // the grid's sort order
};

struct ProgramCore {
    explicit ProgramCore(const ProgramPlatform& p)
        : registry(p.registry),
          boxes(p.boxes, p.resources, language.languageLibrary),
          languages(language, p.languageServices, p.files, boxes),
          registryApi(p.registry, p.codePage),
          strings(p.resources, boxes, language.languageLibrary),
          pacer(p.pump, p.clock),
          runLog(p.files, pacer, p.codePage),
          grid(p.collation, strings) {}
    ProgramCore(const ProgramCore&) = delete;
    ProgramCore& operator=(const ProgramCore&) = delete;

    // The machine's settings the programs read at each run (how many
    // subscribers a run keeps in flight).
    IRegistry& registry;
    LanguageState language;
    // Every box is captioned with the program's title in the current language.
    TitledMessageBoxes boxes;
    Languages languages;
    RegistryAPI registryApi;
    StringTable strings;
    // Keeps the window alive during the add command and the runs.
    Pacer pacer;
    RunLog runLog;
    SelectionLists lists;
    // The grid's one owner: rows, ticks, results, shown rows.
    SubscriberGrid grid;
};

}  // namespace fw
