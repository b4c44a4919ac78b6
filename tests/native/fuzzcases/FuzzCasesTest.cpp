// Every seed input and every input that once broke a reader, replayed
// through the fuzz targets' own checks in the ordinary test build, so a
// regression shows without clang or a fuzzing run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/harness/Harnesses.h"

namespace fw::testing {
namespace {

namespace fs = std::filesystem;

struct Target {
    const char* name;
    void (*run)(const uint8_t*, size_t);
};

const Target kTargets[] = {
    {"csv_alias_file", &fuzz::CsvAliasFile},     {"object_id_to_text", &fuzz::ObjectIdToText},
    {"text_to_object_id", &fuzz::TextToObjectId}, {"string_lookup", &fuzz::StringLookup},
    {"fixture_reader", &fuzz::FixtureReader},     {"version_page", &fuzz::VersionPage},
    {"run_record_rows", &fuzz::RunRecordRows},    {"run_header", &fuzz::RunHeaderJson},
};

class FuzzCasesTest : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzCasesTest, SeedsAndFoundInputsKeepTheirProperties) {
    const fs::path root = fs::path(FERROWIND_SOURCE_DIR) / "fuzz";
    int replayed = 0;
    for (const char* folder : {"corpus", "regressions"}) {
        const fs::path dir = root / folder / GetParam().name;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            SCOPED_TRACE(entry.path().string());
            GetParam().run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    GetParam().run(nullptr, 0);  // the empty input, which libFuzzer always tries first
    EXPECT_GT(replayed, 0) << "no seed corpus for " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCasesTest, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::testing
