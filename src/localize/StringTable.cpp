#include "localize/StringTable.h"

#include <algorithm>
#include <exception>

#include "platform/AppError.h"

namespace fw {
namespace {

constexpr int kBufferUnits = 1200;  // a library text is read up to 1,199 units

// String resource ids are 16-bit; a wider number must not alias a real id.
bool IsResourceId(int32_t id) {
    return id >= 0 && id <= 0xFFFF;
}

Text DescribeCurrentException() {
    try {
        throw;
    } catch (const AppError& e) {
        return e.Description();
    } catch (const std::exception& e) {
        return FromUtf8(e.what());
    } catch (...) {
        return u"unknown failure";
    }
}

}  // namespace

void StringTable::ReportFailure(TextView description) {
    try {
        messageBoxes_.Show(Text(u"error in myLoadResString: ") + Text(description), kProgramTitle,
                           MsgButtons::Ok);
    } catch (...) {
        // Nothing further to tell the user with; the caller still gets its text.
    }
}

Text StringTable::Load(int32_t id) {
    int count = 0;
    char16_t buffer[kBufferUnits] = {};
    if (IsResourceId(id)) {
        try {
            count = resources_.LoadText(languageLibrary_, static_cast<uint32_t>(id),
                                          buffer, kBufferUnits);
        } catch (...) {
            ReportFailure(DescribeCurrentException());
            count = 0;
        }
    }
    // Copied out at its own length: a run keeps one text per grid row (its
    // result), which must not hold the whole read buffer.
    if (count > 0) return Text(buffer, static_cast<size_t>(std::min(count, kBufferUnits - 1)));
    try {
        if (!IsResourceId(id))
            throw AppError(kErrResourceNotFound,
                           u"Resource with identifier '" + ToDecimal(id) + u"' not found");
        return resources_.BuiltInString(static_cast<uint32_t>(id));
    } catch (...) {
        ReportFailure(DescribeCurrentException());
        return Text();
    }
}

Text FillIn(TextView pattern, std::initializer_list<Text> values) {
    Text out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char16_t c = pattern[i];
        if (c == u'%' && i + 1 < pattern.size() && pattern[i + 1] >= u'1' && pattern[i + 1] <= u'9') {
            const size_t n = static_cast<size_t>(pattern[i + 1] - u'1');
            if (n < values.size()) {
                out += *(values.begin() + static_cast<std::ptrdiff_t>(n));
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace fw
