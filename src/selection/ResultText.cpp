/*
 * Picks the words for a row's stored outcome from the string table; the detail is used for a
 * failure alone.
 */
#include "selection/ResultText.h"

namespace fw {

Text ResultText(RowResult result, const ResultDetail& detail, StringTable& strings) {
    switch (result) {
        case RowResult::None: return Text();
        case RowResult::NotFound: return strings.Load(IDS_RESULT_NOT_FOUND);
        case RowResult::NotSubscriber: return strings.Load(IDS_RESULT_NOT_SUBSCRIBER);
        case RowResult::Failed:
            // The number, when there is one, goes before the description with a space between;
            // without it the description follows directly.
            return strings.Load(IDS_RESULT_FAILED) +
                   (detail.number ? ToDecimal(*detail.number) + u" " + detail.description : detail.description);
        case RowResult::DoneLampOff: return strings.Load(IDS_RESULT_DONE_LAMP_OFF);
        case RowResult::Done: break;
    }
    return strings.Load(IDS_RESULT_DONE);
}

}  // namespace fw
