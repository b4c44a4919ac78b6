// standin-generate --subscribers N [--seed S] [--classes N] [--lists N] [--out FILE]
// Writes a fixture for the stand-in server; the same options give the same
// file. Without --out the fixture goes to standard output.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "model/Generator.h"

namespace {

// Hands back the exit status, so main can report and leave in one statement. The 2 keeps a bad
// command line apart from the 1 returned when output fails.
int Usage(const char* why) {
    std::cerr << "standin-generate: " << why << "\n"
              << "usage: standin-generate --subscribers N [--seed S] [--classes N] [--lists N] [--out FILE]\n";
    return 2;
}

// Parses a decimal count from 0 to max; *out is written only on success, so a caller's value
// survives a refusal.
bool ParseCount(const char* text, uint64_t max, uint64_t* out) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text, &end, 10);
    // strtoull reports overflow only through errno, hence the reset before the call. No digits
    // leave end at text, and "12x" leaves it at the x. A leading minus is refused by hand because
    // strtoull would turn "-1" into 18446744073709551615.
    if (errno != 0 || end == text || *end != '\0' || text[0] == '-' || v > max) return false;
    *out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    standin::GeneratorOptions options;
    std::string out;
    bool haveCount = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) return Usage("every option needs a value");
        const char* value = argv[++i];
        uint64_t n = 0;
        if (arg == "--subscribers") {
            if (!ParseCount(value, 10'000'000, &n))
                return Usage("--subscribers takes a count up to 10000000");
            options.subscribers = static_cast<uint32_t>(n);
            // A flag rather than a test of the value, since 0 is an accepted count.
            haveCount = true;
        } else if (arg == "--seed") {
            if (!ParseCount(value, UINT64_MAX, &n)) return Usage("--seed takes an unsigned number");
            options.seed = n;
        } else if (arg == "--classes" || arg == "--lists") {
            if (!ParseCount(value, 1000, &n) || n == 0) return Usage("--classes and --lists take a count from 1 to 1000");
            (arg == "--classes" ? options.classes : options.lists) = static_cast<uint32_t>(n);
        } else if (arg == "--out") {
            out = value;
        } else {
            return Usage("unknown option");
        }
    }
    if (!haveCount) return Usage("--subscribers is required");

    const std::string text = standin::GenerateFixture(options);
    if (out.empty() || out == "-") {
        std::cout << text;
        return std::cout.good() ? 0 : 1;
    }
    // Binary mode keeps the line ends as generated; text mode on Windows would turn each LF into
    // CR LF.
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing flushes what is still buffered, so a late write failure shows in the stream's state
    // tested next.
    file.close();
    if (!file) {
        std::cerr << "standin-generate: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}
