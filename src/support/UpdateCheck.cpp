#include "support/UpdateCheck.h"

#include <algorithm>
#include <exception>

#include "platform/AppError.h"
#include "support/FetchUrlText.h"
#include "support/UpdateSite.h"

namespace fw {
namespace {

constexpr size_t kMinVersionLength = 4;
constexpr size_t kMinPageLength = 10;
constexpr char16_t kMarker[] = u">version<";
constexpr char16_t kFaceName[] = u"Helvetica";
// The word and the two characters behind it (a closing quote and bracket).
constexpr size_t kSkipAfterFaceName = 11;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// One part formatted as "0###": a number shown with at least four digits.
// Parts that are not numbers are kept as they are; more than four digits
// are all kept.
Text FormatPart(TextView part) {
    if (part.empty() || !std::all_of(part.begin(), part.end(), IsDigit)) return Text(part);
    const size_t firstNonZero = part.find_first_not_of(u'0');
    Text digits = firstNonZero == TextView::npos ? Text(u"0") : Text(part.substr(firstNonZero));
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), u'0');
    return digits;
}

// 0-based position of `needle` at or after `from`, ignoring case, found
// wholly inside `text`; npos when absent.
size_t FindNoCase(TextView text, TextView needle, size_t from) {
    if (needle.size() > text.size()) return TextView::npos;
    for (size_t i = from; i + needle.size() <= text.size(); ++i)
        if (EqualsNoCase(text.substr(i, needle.size()), needle)) return i;
    return TextView::npos;
}

void ReportPadFailure(IMessageBoxes& boxes, const AppError& e) {
    boxes.Show(u"(error):" + ToDecimal(e.Number()) + u" (" + e.Description() +
                   u") in procedure PadVersionString of Module modUpdateCheck",
               kProgramTitle, MsgButtons::Ok);
}

}  // namespace

ToolVersion ProgramVersion() {
    return {FERROWIND_VERSION_MAJOR, FERROWIND_VERSION_MINOR, FERROWIND_VERSION_REVISION};
}

Text VersionText(const ToolVersion& v) {
    return ToDecimal(v.major) + u"." + ToDecimal(v.minor) + u"." + ToDecimal(v.revision);
}

Text PadVersionString(TextView text, IMessageBoxes& boxes) {
    if (text.size() < kMinVersionLength) return Text();
    try {
        const size_t firstStop = text.find(u'.');
        // The first part is whatever precedes the first full stop: without
        // one there is no part to take.
        if (firstStop == TextView::npos) throw AppError(kErrInvalidProcedureCall);
        Text result = FormatPart(text.substr(0, firstStop)) + u".";
        size_t start = firstStop + 1;
        for (;;) {
            const size_t stop = text.find(u'.', start);
            if (stop == TextView::npos) {
                result += FormatPart(text.substr(start)) + u".";
                break;
            }
            result += FormatPart(text.substr(start, stop - start)) + u".";
            start = stop + 1;
        }
        result.pop_back();
        return result;
    } catch (const std::exception& failure) {
        ReportPadFailure(boxes, AsAppError(failure));
        return Text();
    }
}

Text ParsePublishedVersion(TextView page, IMessageBoxes& boxes) {
    if (page.size() < kMinPageLength) return Text();
    const TextView looked = page.substr(0, std::min(page.size(), kPageCharsNeeded));
    // Positions are 1-based, 0 for a failed search; without the marker the
    // face name is not looked for either.
    const size_t marker = FindNoCase(looked, kMarker, 0);
    size_t faceName = 0;
    if (marker != TextView::npos) {
        const size_t found = FindNoCase(looked, kFaceName, marker);
        if (found != TextView::npos) faceName = found + 1;
    }
    Text collected;
    for (size_t i = faceName + kSkipAfterFaceName - 1; i < looked.size(); ++i) {
        if (!IsDigit(looked[i]) && looked[i] != u'.') break;
        collected += looked[i];
    }
    return PadVersionString(collected, boxes);
}

Text GetPublishedVersion(const UpdateCheckServices& s, TextView address) {
    Text page;
    try {
        page = FetchUrlText(s.internet, s.codePage, address, kInternetAccessPreconfig);
    } catch (...) {
        // Treated as a page that could not be read.
    }
    return ParsePublishedVersion(page, s.boxes);
}

Text UnableToContactText(TextView host) {
    return u"Unable to contact application home page to check for version.  You can access the home page and "
           u"check for updated versions of all Halvard Mervane tools by going to " +
           Text(host);
}

Text UpdateAvailableText(TextView host) {
    return u"An updated version of this tool is available on " + Text(host) +
           u".  Click OK to open the application home page now";
}

void CheckForUpdatedVersion(const UpdateCheckServices& s) {
    const Text address = VersionPageAddress(s.host);
    const Text published = GetPublishedVersion(s, address);
    const Text local = PadVersionString(VersionText(s.version), s.boxes);
    if (published.empty()) {
        s.boxes.Show(UnableToContactText(s.host), kProgramTitle, MsgButtons::Ok);
        return;
    }
    // A plain comparison of the character codes, as the padding intends.
    if (local < published) {
        if (s.boxes.Show(UpdateAvailableText(s.host), kUpdateAvailableCaption, MsgButtons::OkCancel) ==
            MsgResult::Ok)
            s.process.OpenWebAddress(address, s.files.ProgramFolder());
        return;
    }
    s.boxes.Show(kUpToDateText, kProgramTitle, MsgButtons::Ok);
}

void LaunchUpdateScript(IFiles& files, IProcessControl& process, const ToolVersion& version, TextView host) {
    try {
        const Text script = files.ProgramFolder() + u"\\test.bat";
        const Text commandLine = u"\"" + script + u"\" " + VersionText(version) + u" " + VersionPageAddress(host);
        process.StartScriptMinimized(script, commandLine);
    } catch (...) {
        // Silent by design: the hook is optional and start-up goes on.
    }
}

}  // namespace fw
