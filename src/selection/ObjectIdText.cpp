#include "selection/ObjectIdText.h"

namespace fw {
namespace {

// Byte arithmetic as the identifier's bytes know it: going past 255 fails.
void ShiftUp(uint8_t& b) {
    if (b + kObjectIdShift > 255) throw AppError(kErrOverflow);
    b = static_cast<uint8_t>(b + kObjectIdShift);
}

// A failed step is reported in the log and the conversion goes on; not even a
// log that cannot be written may stop it.
void ReportFailure(ILogSink& log) {
    try {
        log.WriteErrorLine(kObjectIdErrorLine);
    } catch (const std::exception&) {
    }
}

void ShiftDown(uint8_t& b, ILogSink& log) {
    if (b < kObjectIdShift) {
        ReportFailure(log);  // the byte keeps its unshifted value
        return;
    }
    b = static_cast<uint8_t>(b - kObjectIdShift);
}

}  // namespace

Text ObjectIdToText(const Variant& id) {
    if (id.IsEmpty()) return {};
    Bytes b = id.AsBytes();  // raises a type mismatch for anything but a byte array
    const size_t m = b.size() / 2;
    if (m < kMinObjectIdChars) return {};
    ShiftUp(b[0]);
    ShiftUp(b[2]);
    Text text(m, u'\0');
    for (size_t k = 0; k < m; ++k) text[k] = static_cast<char16_t>(b[2 * k] | (b[2 * k + 1] << 8));
    return text;  // with an odd length the last byte has no character
}

Variant ObjectIdFromText(TextView text, ICodePage& codePage, ILogSink& log) {
    const size_t n = text.size();
    if (n < kMinObjectIdChars) return Variant(Text());
    Bytes b(2 * n + 1, 0);
    for (size_t k = 0; k < n; ++k) {
        const int code = codePage.AnsiCode(text[k]);
        if (code < 0 || code > 255) {
            ReportFailure(log);  // the byte stays 0
            continue;
        }
        b[2 * k] = static_cast<uint8_t>(code);
    }
    ShiftDown(b[0], log);
    ShiftDown(b[2], log);
    return Variant(std::move(b));
}

}  // namespace fw
