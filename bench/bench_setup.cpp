/*
 * Chooses where the benchmarks write their files and puts default Google Benchmark options ahead
 * of the caller's arguments.
 */
#include "bench_setup.h"

#include <QDir>
#include <QFileInfo>

QString BenchParentDir() {
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    // Uses Qt's temporary path when /dev/shm is missing or not writable.
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

std::vector<char*> WithInterleaving(int argc, char** argv, std::vector<std::string>& kept) {
    kept = {"--benchmark_enable_random_interleaving=true", "--benchmark_repetitions=5",
            "--benchmark_report_aggregates_only=true"};
    std::vector<char*> arguments{argv[0]};
    // These are pointers into `kept`'s strings, which stay valid only while `kept` is neither
    // changed nor destroyed.
    for (std::string& argument : kept) arguments.push_back(argument.data());
    // Given later, the caller's own options win.
    for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
    return arguments;
}
