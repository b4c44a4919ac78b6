// What the run records cost, natively through the stand-in model, with the
// records, the run log and the CSV file on a real disk folder:
//   - a logout run over every row of a generated directory with its record
//     and without, in turn, several times (the record's share of the run);
//   - the listing of a folder of a year of records (one a day, each of
//     every row of that run), which reads the headers only;
//   - the record's rows back into an empty grid (read and found again)
//     against the CSV source over the same aliases.
//   record_bench [subscribers] [folder] [repetitions] [records]
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "BenchPlatform.h"
#include "core/PropertyTags.h"
#include "model/Generator.h"
#include "records/RecordSelection.h"
#include "records/RunRecording.h"
#include "records/RunRecords.h"

namespace {

namespace fs = std::filesystem;
using bench::Clock;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The process's processor time (user and system), in ms: on a machine other
// work shares, what the measured code itself cost.
double CpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Seconds and microseconds become one figure in ms: 1 s and 250000 us give 1250.
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// Takes a copy, so sorting leaves the caller's measurements in the order they were made. The list
// must not be empty. An even count averages the middle pair: 1, 2, 3, 10 gives 2.5.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The program's files on a real folder: a Windows path's backslashes are
// slashes, and c:\ is the bench folder. A numbered file is appended with one
// write a line, as the Windows adapter does.
class DiskFiles : public fw::IFiles {
public:
    explicit DiskFiles(std::string root) : root_(std::move(root)) {}
    std::string Native(const fw::Text& path) const {
        std::string s = fw::ToUtf8(path);
        std::replace(s.begin(), s.end(), '\\', '/');
        if (s.size() >= 3 && (s[0] == 'c' || s[0] == 'C') && s[1] == ':') s = root_ + s.substr(2);
        return s;
    }
    fw::FileNumber FreeFile() override {
        // The lowest number not open. Nothing is reserved until OpenAppend, so two calls in a row
        // without an open between them return the same number.
        fw::FileNumber n = 1;
        while (open_.count(n)) ++n;
        return n;
    }
    void OpenAppend(fw::FileNumber file, const fw::Text& path) override {
        // O_APPEND puts each write at the file's current end, and a missing file is created.
        const int fd = ::open(Native(path).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd < 0) throw fw::AppError(53, u"cannot open");
        open_[file] = fd;
    }
    void WriteLine(fw::FileNumber file, std::string_view bytes) override {
        // The buffer is a member so that its memory is reused from line to line; text and line end
        // are joined first so that both go out in a single write.
        line_.assign(bytes).append("\r\n");
        const auto it = open_.find(file);
        if (it == open_.end()) throw fw::AppError(52, u"Bad file name or number");
        // A short write counts as a failure just as an error return does, so a partly written line
        // does not pass unnoticed.
        if (::write(it->second, line_.data(), line_.size()) != static_cast<ssize_t>(line_.size()))
            throw fw::AppError(57, u"cannot write");
    }
    void Close(fw::FileNumber file) override {
        const auto it = open_.find(file);
        if (it == open_.end()) throw fw::AppError(52, u"Bad file name or number");
        ::close(it->second);
        // Erasing the entry is what makes the number available to FreeFile again; a second Close
        // of the same number then throws error 52.
        open_.erase(it);
    }
    std::string ReadAllBytes(const fw::Text& path) override {
        std::ifstream in(Native(path), std::ios::binary);
        if (!in) {
            // The error thrown below carries a fixed text, so the path that was tried is printed
            // here.
            std::fprintf(stderr, "not found: %s\n", Native(path).c_str());
            throw fw::AppError(53, u"not found");
        }
        std::ostringstream s;
        s << in.rdbuf();
        // Calling str on the moved stream lets the buffer be handed over instead of copied, which
        // matters for files of many rows.
        return std::move(s).str();
    }
    void WriteAllBytes(const fw::Text& path, std::string_view bytes) override {
        std::ofstream(Native(path), std::ios::binary | std::ios::trunc).write(bytes.data(),
                                                                              static_cast<std::streamsize>(bytes.size()));
    }
    fw::Text CreateTempFile(const fw::Text& folder) override {
        // Only makes up a name, tmp1.tmp, then tmp2.tmp and so on, and creates no file. The
        // counter belongs to this object, so names are unique within one DiskFiles.
        return folder + u"\\tmp" + fw::ToDecimal(static_cast<int64_t>(++temp_)) + u".tmp";
    }
    void ReplaceFile(const fw::Text& replacement, const fw::Text& path) override {
        // On POSIX a rename takes the place of an existing target in one step, so a reader finds
        // the old file or the new one, never half of one. Both paths must lie on the same file
        // system.
        fs::rename(Native(replacement), Native(path));
    }
    void RemoveFile(const fw::Text& path) override { fs::remove(Native(path)); }
    std::vector<fw::Text> ListFolder(const fw::Text& folder) override {
        std::vector<fw::Text> names;
        // Bare names without the folder, in whatever order the file system yields them; a caller
        // that needs an order has to sort.
        for (const auto& e : fs::directory_iterator(Native(folder))) {
            const std::string n = e.path().filename().string();
            names.emplace_back(n.begin(), n.end());
        }
        return names;
    }
    // Without a trailing backslash: a path joined as c:\Ferrowind.log is mapped by Native into the
    // bench folder, where main removes that log after each run.
    fw::Text ProgramFolder() override { return u"c:"; }
    fw::Text ProgramFileName() override { return u"Ferrowind"; }
    std::optional<int64_t> FileSize(const fw::Text& path) override {
        std::error_code ec;
        const auto size = fs::file_size(Native(path), ec);
        // The overload with an error code does not throw, so a missing file gives no value instead
        // of ending the benchmark.
        if (ec) return std::nullopt;
        return static_cast<int64_t>(size);
    }

private:
    std::string root_;
    std::map<fw::FileNumber, int> open_;
    std::string line_;
    int temp_ = 0;
};

struct Folder : fw::IRunsFolder {
    fw::Text Prepare() override {
        // Creating a folder that already exists is not an error, so this can be called before each
        // record. Path below returns the same name without touching the disk.
        fs::create_directories(files.Native(path));
        return path;
    }
    fw::Text Path() override { return path; }
    // A reference: the DiskFiles must outlive this object, which holds in main because files is
    // declared earlier.
    DiskFiles& files;
    fw::Text path;
    Folder(DiskFiles& f, fw::Text p) : files(f), path(std::move(p)) {}
};

// A day a run: each record written gets the next day, at 02:00.
struct Days : fw::ICalendarClock {
    // Time stands still until main changes now, so a run's start and end read the same moment.
    fw::CalendarTime LocalNow() override { return now; }
    fw::CalendarTime now{.year = 2026, .month = 1, .day = 1, .hour = 2};
};

struct Identity : fw::IRunIdentity {
    fw::Text UserName() override { return u"CORP\\admin"; }
    fw::Text MachineName() override { return u"ADMIN01"; }
    fw::ProcessMark ThisProcess() override { return {4242, 1}; }
    // No process counts as running, not even the one that ThisProcess reports.
    bool IsRunning(const fw::ProcessMark&) override { return false; }
};

}  // namespace

// The stages depend on each other in this order: the add command fills the grid, the logout runs
// over it write records under the runs folder, one of those is copied into a year's worth for the
// listing, and the same one is then read back into new grids.
int main(int argc, char** argv) {
    const uint32_t count = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 100000;
    const std::string root = argc > 2 ? argv[2] : "record_bench.d";
    // Must be at least 1, since the medians below need a measurement of each kind.
    const int reps = argc > 3 ? std::atoi(argv[3]) : 5;
    const int records = argc > 4 ? std::atoi(argv[4]) : 365;
    // Whatever the folder named on the command line holds is deleted here, and the folder again at
    // the end, so it must be one that the benchmark may own.
    fs::remove_all(root);
    fs::create_directories(root);

    const auto server = standin::Server::FromJson(standin::GenerateFixture({.subscribers = count, .seed = 1}));
    const fw::ObjectRef session = bench::OpenSession(server->NewDirectoryManager());
    const fw::ObjectRef notifier =
        fw::Invoke(server->NewServerControl(), u"GetComponent", {fw::Variant(u"Notifier")}).AsObject();

    bench::Window window;
    bench::Quiet quiet;
    fw::LibraryHandle library = 0;
    fw::StringTable strings(quiet, quiet, library);
    DiskFiles files(root);
    fw::RunLog log(files, quiet, quiet, quiet);
    bench::CodeUnitOrder order;
    fw::SubscriberGrid grid(order, strings);
    const fw::GridModel& model = grid.Model();
    fw::SelectionLists lists;
    const fw::Text home;
    // The empty selection input takes the all-subscribers source. This fill is not timed; it
    // prepares the rows that each run below works over.
    fw::RunAddCommand({}, {session, home, lists, grid, strings, files, quiet, log.Pacing(), window});
    const int rows = model.RowCount();

    Folder folder(files, u"c:\\runs");
    Days days;
    Identity identity;
    const fw::RecordPlace place{files, folder, days, identity};

    // The logout run with its record and without, in turn.
    std::vector<double> with, without, withCpu, withoutCpu;
    for (int rep = 0; rep < reps * 2; ++rep) {
        // Runs 0 to 3 give on, off, off, on, and then the pattern repeats. Each pair holds one of
        // each, so both lists end with reps entries, and a slow drift of the machine weighs on
        // both sides about equally.
        const bool record = (rep % 2 == 0) == (rep / 2 % 2 == 0);  // on, off, off, on, ...
        // Taken before the recorder is built, so that collecting the ticked rows and starting the
        // record count towards the record's cost.
        const auto start = Clock::now();
        const double cpu = CpuMs();
        // A null place is what turns recording off; the run itself takes the same path either way,
        // so the difference between the two is the record.
        fw::RecordedRun recorded(record ? &place : nullptr, [](const fw::Text& t) {
            std::fprintf(stderr, "record: %s\n", fw::ToUtf8(t).c_str());
        },
                                 fw::RunStart{.action = fw::RunAction::Logout,
                                              .source = u"all",
                                              .ticked = record ? fw::TickedRecordRows(model)
                                                               : std::vector<fw::RecordRow>()},
                                 grid, model, strings);
        // The run reports to the recorder's Results instead of straight to the grid, which is how
        // the recorder comes to see each outcome.
        const fw::RunOutcome outcome = fw::RunLogout({}, {session, notifier, model, recorded.Results(), window, log,
                                                          quiet, quiet});
        // Must come before the times are taken, so that finishing the record is part of what is
        // measured.
        recorded.End(outcome);
        (record ? with : without).push_back(MsSince(start));
        (record ? withCpu : withoutCpu).push_back(CpuMs() - cpu);
        // Day 1 becomes 2, and 28 goes back to 1, so the date stays valid in any month.
        if (record) days.now.day = days.now.day % 28 + 1;  // the next record another day
        // Each run starts without a log file, so a growing log does not burden the later ones. The
        // removal falls outside the measured time.
        fs::remove(root + "/Ferrowind.log");
    }
    const double on = Median(with), off = Median(without);
    // The share is relative to the run without a record: 1000 ms off and 1100 ms on print 10.0 %.
    std::printf("logout run, %d rows: record off %.0f ms, on %.0f ms (median of %d each): record %.1f %% of the run\n",
                rows, off, on, reps, (on - off) / off * 100);
    std::printf("  processor time: off %.0f ms, on %.0f ms: record %.1f %% of the run\n", Median(withoutCpu),
                Median(withCpu), (Median(withCpu) - Median(withoutCpu)) / Median(withoutCpu) * 100);
    std::printf("  off:");
    for (double v : without) std::printf(" %.0f", v);
    std::printf("\n  on: ");
    for (double v : with) std::printf(" %.0f", v);
    std::printf("\n");

    // A year of records: the last one written, again under a new id a day.
    fw::RunRecords runs(files, folder, identity);
    const std::vector<fw::ListedRun> written = runs.List();
    // Without a record there is nothing to copy or read back, so the benchmark stops with a
    // failure code.
    if (written.empty()) return 1;
    const fw::ListedRun last = written.front();
    const std::string dir = root + "/runs";
    const std::string csv = dir + "/" + fw::ToUtf8(last.header.id) + ".csv";
    const std::string json = files.ReadAllBytes(fw::Text(u"c:\\runs\\") + last.header.id + u".json");
    const uintmax_t recordBytes = fs::file_size(csv);
    const std::string jsonPath = dir + "/" + fw::ToUtf8(last.header.id) + ".json";
    // Clears the records of the other repetitions, so that the folder holds one header and its CSV
    // before the copies are made.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().string() != csv && e.path().string() != jsonPath) fs::remove(e.path());
    const std::string oldId = fw::ToUtf8(last.header.id);
    // Starts at 1 because the record kept above is the first of the number asked for.
    for (int d = 1; d < records; ++d) {
        // 2026-mm-dd ids over the year's days: the header's id and start as a new run's.
        const int month = 1 + (d % 365) / 31 % 12, day = 1 + (d % 365) % 28;
        char id[32];
        // Day 40 gives month 2, day 13, hour 16: 20250213-160000. Days 1 and 29 both fall on
        // January 2, but the hours 01 and 05 keep their ids apart; within 365 days no id comes
        // twice.
        std::snprintf(id, sizeof id, "2025%02d%02d-%02d0000", month, day, d % 24);
        std::string header = json;
        // The id may stand in the header more than once, so all its occurrences are replaced; the
        // rest of the header stays that of the copied run.
        for (size_t at = header.find(oldId); at != std::string::npos; at = header.find(oldId, at + 1))
            header.replace(at, oldId.size(), id);
        // Larger counts can bring an id round again. Skipping it matters because copy_file throws
        // when its target exists; the listing then holds fewer records than asked for.
        if (fs::exists(dir + "/" + id + ".json")) continue;
        std::ofstream(dir + "/" + id + ".json", std::ios::binary) << header;
        // The record itself, its own file of every row (a copy: the listing must not read it).
        fs::copy_file(csv, dir + "/" + id + ".csv");
    }
    size_t listed = 0;
    std::vector<double> listings, listingsCpu;
    for (int rep = 0; rep < reps; ++rep) {
        const auto start = Clock::now();
        const double cpu = CpuMs();
        size_t unreadable = 0;
        // Lists anew in each repetition; the count printed is that of the last one.
        listed = runs.List(&unreadable).size();
        listings.push_back(MsSince(start));
        listingsCpu.push_back(CpuMs() - cpu);
    }
    // The size is that of the record's CSV alone, without its header file, in units of a million
    // bytes.
    std::printf("listing of %zu records of %d rows each (%.1f MB a record): %.1f ms (median of %d; slowest %.1f)\n",
                listed, rows, static_cast<double>(recordBytes) / 1e6, Median(listings), reps,
                *std::max_element(listings.begin(), listings.end()));
    std::printf("  processor time %.1f ms\n", Median(listingsCpu));

    // The record back into an empty grid, against the CSV source over the same aliases.
    const fw::RunRecords::Rows recorded = runs.Read(last);
    {
        // Built from the record's own rows, so both sources start from the same aliases. Values go
        // in unquoted, which relies on aliases and extensions that hold no comma.
        std::string aliases = "Alias,Extension\r\n";
        for (const fw::RecordRow& row : recorded.recorded.rows)
            aliases += fw::ToUtf8(row.alias) + "," + fw::ToUtf8(row.extension) + "\r\n";
        // This is the file that the CSV source opens below as c:\aliases.csv, once Native has
        // mapped the path.
        std::ofstream(root + "/aliases.csv", std::ios::binary) << aliases;
    }
    // The CSV source keeps the home server's subscribers only, as the program does.
    const fw::DirectoryRoot dirRoot(fw::Invoke(session, u"Root").AsObject());
    const fw::Text localHome =
        fw::TrimBlanks(fw::LocalServerProperty(dirRoot.LocalServer(), fw::tag::HomeServerId).AsText());
    std::vector<double> fromRecord, fromCsv, fromRecordCpu, fromCsvCpu, readCpu, againCpu, addCpu;
    size_t recordRows = 0, csvRows = 0;
    for (int rep = 0; rep < reps * 2; ++rep) {
        const bool record = (rep % 2 == 0) == (rep / 2 % 2 == 0);
        // A new grid each time, so no row is already there from the repetition before. It is built
        // before the clock starts, which keeps its construction out of the figures.
        fw::SubscriberGrid into(order, strings);
        fw::Pacer pacer(quiet, quiet);
        const fw::AddCommandServices services{session, localHome, lists, into, strings, files, quiet, pacer, window};
        const auto start = Clock::now();
        const double cpu = CpuMs();
        if (record) {
            // Finding the run by its id is part of the measured work. It can be dereferenced at
            // once because that record's files were kept when the others were removed.
            const fw::ListedRun run = *runs.Find(last.header.id);
            const fw::RunRecords::Rows read = runs.Read(run);
            // Splits the processor time into three parts: marks of 100, 130, 135 and 175 ms give
            // 30 for find and read, 5 for choosing the rows and 40 for adding them.
            const double afterRead = CpuMs();
            const std::vector<fw::RecordRow> again =
                fw::RowsToRunAgain(read.recorded.rows, read.tickedNotRecorded, false);
            const double afterAgain = CpuMs();
            fw::AddRecordedRows(again, services);
            readCpu.push_back(afterRead - cpu);
            againCpu.push_back(afterAgain - afterRead);
            addCpu.push_back(CpuMs() - afterAgain);
            fromRecord.push_back(MsSince(start));
            fromRecordCpu.push_back(CpuMs() - cpu);
            recordRows = static_cast<size_t>(into.Model().RowCount());
        } else {
            fw::SelectionInput input{.source = fw::SelectionSource::CsvFile, .csvPath = u"c:\\aliases.csv"};
            const fw::AddOutcome outcome = fw::RunAddCommand(input, services);
            // A refused fill still adds its time to the list, so this message and the printed row
            // count show when the CSV figure does not stand for a full fill.
            if (outcome.refusal) std::fprintf(stderr, "CSV source refused: %d\n", static_cast<int>(*outcome.refusal));
            fromCsv.push_back(MsSince(start));
            fromCsvCpu.push_back(CpuMs() - cpu);
            csvRows = static_cast<size_t>(into.Model().RowCount());
        }
    }
    // The last figure is record time over CSV time, so below 1 the record is the faster source. It
    // compares like with like only when the two row counts agree.
    std::printf("into the grid: record %zu rows %.0f ms, CSV source %zu rows %.0f ms (median of %d each): %.2f\n",
                recordRows, Median(fromRecord), csvRows, Median(fromCsv), reps, Median(fromRecord) / Median(fromCsv));
    std::printf("  processor time: record %.0f ms, CSV source %.0f ms: %.2f\n", Median(fromRecordCpu),
                Median(fromCsvCpu), Median(fromRecordCpu) / Median(fromCsvCpu));
    std::printf("  the record's processor time: find and read %.0f ms, rows to run again %.0f ms, into the grid %.0f ms\n",
                Median(readCpu), Median(againCpu), Median(addCpu));
    fs::remove_all(root);
    return 0;
}
