/*
 * Builds the user's texts for a finished or refused run by joining string-table entries with the
 * outcome's counts and failure details.
 */
#include "operations/RunOutcomeText.h"

#include "localize/FerrowindResCONST.h"

namespace fw {

Text RunSummaryText(const RunOutcome& outcome, StringTable& strings) {
    const bool logout = outcome.kind == WorkKind::Logout;
    const WorkSummary& s = outcome.summary;
    // Of the counts, only the problems stand between the two loaded texts; lost lines are added
    // just when there are some.
    Text text = strings.Load(logout ? IDS_LOGGED_OUT : IDS_LOGGED_BACK_IN) + ToDecimal(s.problems) +
                strings.Load(logout ? IDS_LOGOUT_ERRORS : IDS_RESYNC_ERRORS);
    if (s.lostLines > 0) text += strings.Load(IDS_LINES_NOT_LOGGED) + ToDecimal(s.lostLines);
    return text;
}

Text RunRefusalText(const RunOutcome& outcome, StringTable& strings) {
    if (!outcome.refusal) return Text();
    switch (*outcome.refusal) {
        case RunRefusal::NoRows: return strings.Load(IDS_NO_USERS_SELECTED);
        case RunRefusal::LogNotOpened: break;
    }
    // Reached for LogNotOpened: the log's path and the system's description follow the message
    // after a blank line.
    return strings.Load(IDS_LOG_NOT_OPENED) + u"\r\n\r\n" + kRunLogPath + u"\r\n" + outcome.logFailure;
}

}  // namespace fw
