/*
 * Serves canned pages over loopback so a test can drive an HTTP client without a network. The
 * constructor binds and listens before it starts the thread, which accepts a client, reads its
 * request headers, records the path, calls the handler and sends the answer in the chosen mode.
 * The test's thread meanwhile reads the recorded paths under a mutex and the stop flag and byte
 * count as atomics. Destruction raises the flag, closes the listener and joins the thread, so it
 * waits for an answer in progress.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for the Wine tests: one connection at a
// time on its own thread, each request answered by the test's handler. A
// page is sent whole, in slow pieces, or for ever (until the client goes).
// Answers say no-store, so no cached page of one test reaches the next.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fw::testing {

class LocalHttpServer {
public:
    // Whole and Slow announce a Content-Length and end by themselves; Endless and Trickle announce
    // none and go on until a send fails or the server stops.
    enum class Mode { Whole, Slow, Endless, Trickle };
    struct Response {
        std::string body;
        Mode mode = Mode::Whole;
        int status = 200;
        int pieces = 8;      // Slow: the body in this many sends
        int pauseMs = 100;   // Slow, Trickle: the pause between pieces
    };
    using Handler = std::function<Response(const std::string& path)>;

    // The handler runs on the server's thread, so whatever it captures must outlive this object
    // and be fit for use from there.
    explicit LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one; getsockname then tells which, so tests need no
        // fixed port.
        addr.sin_port = 0;
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        int len = sizeof addr;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        listen(listener_, 8);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        // The flag goes first, so that the sending loops and the accept loop see it; closing the
        // listener then makes a waiting accept fail. The join must come before the members go,
        // since the thread uses them.
        stop_ = true;
        closesocket(listener_);
        thread_.join();
        WSACleanup();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return port_; }
    std::u16string Host() const {
        const std::string h = "127.0.0.1:" + std::to_string(port_);
        return std::u16string(h.begin(), h.end());
    }
    std::vector<std::string> Paths() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return paths_;
    }
    // Endless adds a body's size only once it was sent whole; Trickle adds one for each single
    // byte after its body.
    long long EndlessBytesSent() const { return endlessBytes_; }

    // A loopback port nobody listens on: bound, then let go.
    static int UnusedPort() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        int len = sizeof addr;
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        closesocket(s);
        WSACleanup();
        return ntohs(addr.sin_port);
    }

private:
    void Serve() {
        while (!stop_) {
            SOCKET client = accept(listener_, nullptr, nullptr);
            if (client == INVALID_SOCKET) break;
            // A client that stops reading without closing cannot hold the
            // thread (and the test's end) for ever.
            const DWORD timeoutMs = 5000;
            setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeoutMs), sizeof timeoutMs);
            Answer(client);
            // Ends the sending side before the close, which marks the end of the body for answers
            // without a Content-Length.
            shutdown(client, SD_SEND);
            closesocket(client);
        }
    }

    // send may take fewer bytes than offered, so this repeats from where it stopped. False means
    // the client went away or the send timeout ran out.
    static bool SendAll(SOCKET s, const char* data, size_t size) {
        while (size > 0) {
            const int n = send(s, data, static_cast<int>(std::min<size_t>(size, 65536)), 0);
            if (n <= 0) return false;
            data += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }

    void Answer(SOCKET client) {
        std::string request;
        char buffer[2048];
        // Headers may arrive over several reads, so this collects until the blank line, or until
        // 65536 bytes. A request body is not waited for.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            const int n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<size_t>(n));
        }
        // The path lies between the first two spaces: in "GET /a HTTP/1.1" start is 4 and the next
        // space is at 6, which gives "/a".
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            paths_.push_back(path);
        }
        // Called after the lock is released, so a handler may itself call Paths(), and it finds
        // the current request already listed.
        const Response r = handler_(path);
        std::string head = "HTTP/1.1 " + std::to_string(r.status) + (r.status == 200 ? " OK" : " Not Found") +
                           "\r\nContent-Type: text/html\r\nCache-Control: no-store\r\nConnection: close\r\n";
        if (r.mode != Mode::Endless && r.mode != Mode::Trickle) head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
        head += "\r\n";
        if (!SendAll(client, head.data(), head.size())) return;
        switch (r.mode) {
        case Mode::Whole: SendAll(client, r.body.data(), r.body.size()); break;
        case Mode::Slow: {
            // Rounded up so the pieces cover the whole body: 10 bytes in 8 pieces gives 2 bytes
            // each, hence 5 sends. pieces must be at least 1, as it is the divisor.
            const size_t piece = (r.body.size() + static_cast<size_t>(r.pieces) - 1) / static_cast<size_t>(r.pieces);
            for (size_t at = 0; at < r.body.size(); at += piece) {
                if (!SendAll(client, r.body.data() + at, std::min(piece, r.body.size() - at))) return;
                Sleep(static_cast<DWORD>(r.pauseMs));
            }
            break;
        }
        case Mode::Endless:
            // Until the client closes its end, or the server stops.
            while (!stop_ && SendAll(client, r.body.data(), r.body.size())) endlessBytes_ += static_cast<long long>(r.body.size());
            break;
        case Mode::Trickle:
            if (!SendAll(client, r.body.data(), r.body.size())) return;
            while (!stop_ && SendAll(client, "x", 1)) {
                ++endlessBytes_;
                Sleep(static_cast<DWORD>(r.pauseMs));
            }
            break;
        }
    }

    Handler handler_;
    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<long long> endlessBytes_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> paths_;
    std::thread thread_;
};

}  // namespace fw::testing
