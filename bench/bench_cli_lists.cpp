/*
 * Benchmarks the command-line program's "box rx" and "results" lists, plain and with --json, at
 * 100,000 and 1,000,000 rows, against iconv converting the same UTF-16 file to UTF-8. main forks a
 * Spawner helper before it writes any file. Each benchmark iteration then sends an argv over a
 * pipe to that helper, which posix_spawns the program with its output to /dev/null, waits for it
 * with wait4, and sends back the time, peak memory and success. The peaks of the command-line runs
 * are gathered in g_peaks. Afterwards PrintRatios checks each list against its iconv run and
 * PrintPeaks checks memory, and main exits 1 if any target is missed.
 */
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench_setup.h"
#include "box_corpus.h"
#include "ratio_report.h"
#include "sms/sms_messages.h"

// The process environment, passed as is to every spawned program.
extern char** environ;

// The command line's lists of a box file, printed whole to /dev/null, against
// iconv converting the same file to UTF-8: the least a program that prints
// the file's text can do. Each list's peak memory is held to the file's size
// plus 64 MB.

namespace {

// The ratio limit handed to PrintRatios for each command-line list against the iconv run of the
// same file.
constexpr double kTimeTarget = 3.0;
// Peak memory allowed on top of the file's own byte count: 64 × 1024 × 1024 = 67,108,864 bytes.
constexpr long long kMemoryAllowance = 64LL * 1024 * 1024;

// The working directory of one size: a received box and a send-result list.
struct ListFiles {
    explicit ListFiles(int rows) : rows(rows) {
        // No reply records are asked for, since only the box file is written here.
        Write(QString::fromUtf16(kReceivedBoxFileName), MakeBoxCorpus(rows, 0).boxFile);
        Write(QString::fromUtf16(kSendResultFileName), MakeSendResultCorpus(rows));
    }
    void Write(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            std::exit(1);
        }
        // Kept by file name so that MeasuredFor can derive each list's memory allowance from the
        // exact bytes written.
        sizes[name] = bytes.size();
    }

    const int rows;
    // Declared before `sizes` and built before the constructor body runs, so Write can already use
    // it; the directory is removed when the ListFiles is destroyed.
    QTemporaryDir dir{BenchParentDir() + QStringLiteral("/vuvozaz-bench-cli-XXXXXX")};
    std::map<QString, long long> sizes;
};

// What one program run cost.
struct RunCost {
    double seconds = 0;
    long long peakBytes = 0;
    bool ok = false;
};

// Runs `argv` with its output to /dev/null, and waits for it.
RunCost RunHere(const std::vector<std::string>& argv) {
    // The pointers point into `argv`'s strings, so `argv` must outlive the spawn; the list ends
    // with the null entry that exec expects.
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only stdout goes to /dev/null; stderr stays shared with the benchmark, so a failing
    // program's messages still show.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    RunCost cost;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawn takes args[0] as a path without searching PATH, so every argv must start with a
    // full path, as the CLI path and /usr/bin/iconv do.
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn returns the zero cost with ok false, which makes the benchmark skip with an
    // error.
    if (spawned != 0) return cost;
    int status = 0;
    rusage usage{};
    // wait4 reaps exactly this child and fills in its resource usage, including its peak resident
    // set size.
    if (wait4(pid, &status, 0, &usage) != pid) return cost;
    // The time covers the spawn, the run and the reaping, and is measured in the helper process,
    // so the pipe round trip is not in it.
    cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // On Linux ru_maxrss is given in kilobytes, hence the factor 1024.
    cost.peakBytes = usage.ru_maxrss * 1024LL;
    // Death by a signal, or any nonzero exit, counts as a failure.
    cost.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return cost;
}

// Runs programs from a process forked before this one made its files: the
// peak memory the kernel reports for a child counts the memory of the
// process that started it, which must not be ours.
class Spawner {
public:
    // The forked child never returns from Serve. The parent keeps only the write end of
    // `requests_` and the read end of `replies_`, so the helper sees end-of-file once the parent's
    // copies close.
    Spawner() {
        if (pipe(requests_) != 0 || pipe(replies_) != 0) std::exit(1);
        if (fork() == 0) Serve();
        close(requests_[0]);
        close(replies_[1]);
    }

    // The request is a 32-bit length followed by each argument ending in a NUL. For example, {"a",
    // "bc"} gives "a\0bc\0" with size 5. The reply is the raw bytes of a RunCost, which both ends
    // share because they are the same binary. Any short write or read yields a default cost with
    // ok false.
    RunCost Run(const std::vector<std::string>& argv) const {
        std::string request;
        for (const std::string& arg : argv) request += arg + '\0';
        const quint32 size = quint32(request.size());
        RunCost cost;
        if (write(requests_[1], &size, sizeof size) != sizeof size ||
            write(requests_[1], request.data(), size) != ssize_t(size) ||
            read(replies_[0], &cost, sizeof cost) != sizeof cost) {
            return {};
        }
        return cost;
    }

private:
    // The loop ends when the request pipe reaches end-of-file or a transfer is short. _exit then
    // leaves without running the destructors and exit handlers copied from the parent.
    [[noreturn]] void Serve() {
        close(requests_[1]);
        close(replies_[0]);
        quint32 size = 0;
        while (read(requests_[0], &size, sizeof size) == sizeof size) {
            std::string request(size, '\0');
            if (read(requests_[0], request.data(), size) != ssize_t(size)) break;
            std::vector<std::string> argv;
            // Splits on the terminating NULs. For "a\0bc\0": start 0, end 1 gives "a"; start 2,
            // end 4 gives "bc"; start 5 ends the loop.
            for (size_t start = 0; start < request.size();) {
                const size_t end = request.find('\0', start);
                argv.push_back(request.substr(start, end - start));
                start = end + 1;
            }
            const RunCost cost = RunHere(argv);
            if (write(replies_[1], &cost, sizeof cost) != sizeof cost) break;
        }
        _exit(0);
    }

    // Each pair holds the read end at [0] and the write end at [1].
    int requests_[2] = {};
    int replies_[2] = {};
};

// Points at the Spawner on main's stack; the registered benchmarks use it only while
// RunSpecifiedBenchmarks runs.
const Spawner* g_spawner = nullptr;

// The peak memory of each of our commands, at its most, by benchmark name.
std::map<std::string, std::pair<long long, long long>> g_peaks;  // name: peak, allowed

// One benchmark: its name, the argv with the program's full path first, and its memory allowance.
struct Measured {
    std::string name;
    std::vector<std::string> argv;
    long long allowedPeak = 0;  // 0 for the floor
};

std::string Named(const std::string& base, const ListFiles& files) {
    // The size in thousands of rows: 100,000 gives "CliBox_100k" and 1,000,000 gives
    // "CliBox_1000k".
    return base + "_" + std::to_string(files.rows / 1000) + "k";
}

void Register(const Measured& measured) {
    // `measured` is captured by copy because the vector that MeasuredFor returns is a temporary.
    benchmark::RegisterBenchmark(measured.name.c_str(), [measured](benchmark::State& state) {
        for (auto _ : state) {
            const RunCost cost = g_spawner->Run(measured.argv);
            if (!cost.ok) {
                state.SkipWithError("the program failed");
                return;
            }
            // With manual time, the child's own run time is what Google Benchmark reports.
            state.SetIterationTime(cost.seconds);
            // The iconv floors have no allowance, so they never enter g_peaks and their memory is
            // not judged.
            if (measured.allowedPeak > 0) {
                // The map entry is created at {0, 0} on first use; the peak keeps the largest
                // value over every iteration and repetition.
                auto& [peak, allowed] = g_peaks[measured.name];
                peak = std::max(peak, cost.peakBytes);
                allowed = measured.allowedPeak;
            }
        }
    })->UseManualTime()->Unit(benchmark::kMillisecond);
}

std::vector<Measured> MeasuredFor(const ListFiles& files) {
    // The CLI's path comes in as a build-time macro.
    const std::string cli = VUVOZAZ_CLI_PATH;
    const std::string dir = files.dir.path().toStdString();
    const QString box = QString::fromUtf16(kReceivedBoxFileName);
    const QString results = QString::fromUtf16(kSendResultFileName);
    const auto iconv = [&](const QString& name) {
        return std::vector<std::string>{"/usr/bin/iconv", "-f", "UTF-16", "-t", "UTF-8",
                                        files.dir.filePath(name).toStdString()};
    };
    // at() requires the name to be among the files the ListFiles wrote; both names used here are
    // written in its constructor.
    const auto allowed = [&](const QString& name) { return files.sizes.at(name) + kMemoryAllowance; };
    // Six benchmarks for each size; the two iconv entries leave allowedPeak at 0.
    return {
        {Named("CliBox", files), {cli, "--dir", dir, "box", "rx"}, allowed(box)},
        {Named("CliBoxJson", files), {cli, "--dir", dir, "--json", "box", "rx"}, allowed(box)},
        {Named("IconvBox", files), iconv(box)},
        {Named("CliResults", files), {cli, "--dir", dir, "results"}, allowed(results)},
        {Named("CliResultsJson", files), {cli, "--dir", dir, "--json", "results"}, allowed(results)},
        {Named("IconvResults", files), iconv(results)},
    };
}

bool PrintPeaks() {
    bool met = true;
    std::printf("\npeak memory of each list, against its file's size plus 64 MB:\n");
    for (const auto& [name, peak] : g_peaks) {
        // A list meets its target when its largest peak is no more than its file's size plus the
        // allowance.
        const bool ok = peak.first <= peak.second;
        met = met && ok;
        std::printf("  %s: %.1f MB (target at most %.1f MB): %s\n", name.c_str(), peak.first / 1048576.0,
                    peak.second / 1048576.0, ok ? "met" : "MISSED");
    }
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything grows.
    const Spawner spawner;
    // The Spawner is forked first, so the helper's memory, which the kernel counts into each
    // child's peak, is that of a process that has made no files yet.
    g_spawner = &spawner;
    std::vector<std::string> kept;
    // `kept` owns the added option strings that `arguments` points into, so it must live as long
    // as `arguments`.
    std::vector<char*> arguments = WithInterleaving(argc, argv, kept);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
    // Each ListFiles, and so its temporary directory and files, lives until main returns, after
    // every benchmark has run.
    std::vector<std::unique_ptr<ListFiles>> sizes;
    for (int rows : {100'000, 1'000'000}) {
        std::fprintf(stderr, "making lists of %d rows\n", rows);
        sizes.push_back(std::make_unique<ListFiles>(rows));
        for (const Measured& measured : MeasuredFor(*sizes.back())) Register(measured);
    }

    RatioReporter report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    bool met = true;
    for (const auto& files : sizes) {
        const auto name = [&files](const char* base) { return Named(base, *files); };
        // PrintRatios is called before `&& met`, so the ratios of every size are printed even
        // after one misses.
        met = PrintRatios(report, {{name("CliBox"), name("IconvBox"), kTimeTarget},
                                   {name("CliBoxJson"), name("IconvBox"), kTimeTarget},
                                   {name("CliResults"), name("IconvResults"), kTimeTarget},
                                   {name("CliResultsJson"), name("IconvResults"), kTimeTarget}}) &&
              met;
    }
    // PrintPeaks is called first, so the peaks are always printed whatever the ratios gave.
    return PrintPeaks() && met ? 0 : 1;
}
