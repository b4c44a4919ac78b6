/*
 * Downloads a page through the internet client into a byte string and converts it once at the end,
 * with a read loop that judges progress by what each read leaves in a blank-filled buffer.
 */
#include "support/FetchUrlText.h"

#include <algorithm>
#include <string>

namespace fw {
namespace {

constexpr size_t kFirstBufferSize = 10000;
constexpr size_t kLaterBufferSize = 1000;
constexpr size_t kReadSize = 1000;

bool AllBlanks(const std::string& buffer) {
    return std::all_of(buffer.begin(), buffer.end(), [](char c) { return c == ' '; });
}

// Closes both handles on every way out, the address's first.
class Handles {
public:
    explicit Handles(IInternet& internet) : internet_(internet) {}
    ~Handles() {
        CloseQuietly(url);
        CloseQuietly(session);
    }
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;

    InternetHandle session = 0;
    InternetHandle url = 0;

private:
    void CloseQuietly(InternetHandle h) {
        if (h == 0) return;
        try {
            internet_.Close(h);
        } catch (...) {
        }
    }
    IInternet& internet_;
};

}  // namespace

Text FetchUrlText(IInternet& internet, ICodePage& codePage, TextView address, int accessType) {
    std::string bytes;
    {
        Handles h(internet);
        h.session = internet.Open(kInternetAgent, accessType);
        if (h.session != 0) h.url = internet.OpenUrl(h.session, address);

        std::string buffer(kFirstBufferSize, ' ');
        auto readChunk = [&] {
            // With no open address the count is 0 and the buffer stays blank, so the loop below
            // never starts; the cap keeps a reported count within the bytes asked for.
            const size_t n = h.url == 0 ? 0 : std::min(internet.Read(h.url, buffer.data(), kReadSize), kReadSize);
            bytes.append(buffer, 0, n);
        };
        readChunk();
        // With 32,766 bytes held one more read follows, so the result can reach 33,766.
        while (!AllBlanks(buffer) && bytes.size() < kPageCharsNeeded) {
            buffer.assign(kLaterBufferSize, ' ');
            readChunk();
        }
    }
    return codePage.FromAnsi(bytes);
}

}  // namespace fw
