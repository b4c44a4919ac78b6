#pragma once
// modUpdateCheck: the tool's version against the one published on the tools
// web site, and the start-up script hook. Its messages are fixed English
// texts, not the string table's.
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Internet.h"
#include "platform/MessageBoxes.h"
#include "platform/ProcessControl.h"
#include "platform/Text.h"

namespace fw {

struct ToolVersion {
    int major;
    int minor;
    int revision;
};

// The program's own version, as built.
ToolVersion ProgramVersion();

// "major.minor.revision" in decimal: 3.0.19.
Text VersionText(const ToolVersion& version);

// Every part between full stops padded with leading zeros to at least four
// digits: 3.0.19 gives 0003.0000.0019. A text shorter than 4 characters gives
// the empty text (no version). A longer one without a full stop is reported
// in a message box and gives the empty text.
Text PadVersionString(TextView text, IMessageBoxes& boxes);

// The padded version a page publishes: after the first ">version<" (any
// case), the first "Helvetica" (any case), two characters, then the digits
// and full stops that follow. Only the page's first 32,767 characters count.
// The empty text when the page holds none.
Text ParsePublishedVersion(TextView page, IMessageBoxes& boxes);

struct UpdateCheckServices {
    IInternet& internet;
    ICodePage& codePage;
    IMessageBoxes& boxes;
    IProcessControl& process;
    IFiles& files;
    Text host;  // the tools web site's host, kToolsWebSiteHost in the program
    ToolVersion version = ProgramVersion();
};

// Fetches the version page and parses it; any failure gives the empty text.
Text GetPublishedVersion(const UpdateCheckServices& services, TextView address);

// The menu command: fetches, compares and tells the user the outcome,
// offering to open the page when it publishes a newer version.
void CheckForUpdatedVersion(const UpdateCheckServices& services);

// Starts "<program folder>\test.bat" with the version text and the page
// address, minimized, without waiting; every failure (no such file
// included) is ignored without a message.
void LaunchUpdateScript(IFiles& files, IProcessControl& process, const ToolVersion& version, TextView host);

// The update check's fixed texts.
Text UnableToContactText(TextView host);
Text UpdateAvailableText(TextView host);
inline constexpr char16_t kUpdateAvailableCaption[] = u"Updated version is available";
inline constexpr char16_t kUpToDateText[] = u"You have the most up to date version of this tool installed";

}  // namespace fw
