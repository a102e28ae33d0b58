#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "api/http_transport.h"
#include "box_corpus.h"
#include "ratio_report.h"
#include "recording_notifier.h"
#include "scripted_server.h"
#include "session.h"
#include "sms/sms_box.h"
#include "sms/sms_messages.h"

namespace {

constexpr int kBoxRows = 100'000;
constexpr int kReplyRecords = 10'000;

// What every benchmark works on: a working directory holding the received box
// of 100,000 rows, and a gateway on 127.0.0.1 that answers a fetch with
// 10,000 more.
class BoxBench {
public:
    BoxBench() {
        ConnectionSettings settings;
        settings.serverIp = gateway.Address();
        settings.password = QStringLiteral("bench");
        session.Settings().Store(settings);
        ResetBoxFiles();
    }

    // Puts the box of 100,000 rows back and forgets the begin time.
    void ResetBoxFiles() {
        QFile box(BoxPath());
        if (!box.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            box.write(corpus.boxFile) != corpus.boxFile.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(BoxPath()));
            std::exit(1);
        }
        QFile::remove(session.WorkDir().filePath(QString::fromUtf16(kReceivedBeginTimeFileName)));
    }

    QString BoxPath() const {
        return session.WorkDir().filePath(QString::fromUtf16(kReceivedBoxFileName));
    }
    QString BaselinePath() const { return session.WorkDir().filePath(QStringLiteral("plain.txt")); }

    QTemporaryDir dir;
    RecordingNotifier notifier;
    Session session{QDir(dir.path()), SystemLocalTime, notifier};
    ScriptedServer gateway;
    const BoxCorpus corpus = MakeBoxCorpus(kBoxRows, kReplyRecords);
};

// The model must read the corpus fully and write it back byte for byte, or
// the figures would compare different work.
bool CheckCorpus(BoxBench& bench) {
    SmsBox box(bench.session, kReceivedSmsBox);
    if (!box.LoadBox() || box.rowCount() != kBoxRows) {
        std::fprintf(stderr, "LoadBox read %d rows of %d\n", box.rowCount(), kBoxRows);
        return false;
    }
    box.SaveBox();
    QFile saved(bench.BoxPath());
    if (!saved.open(QIODevice::ReadOnly) || saved.readAll() != bench.corpus.boxFile) {
        std::fprintf(stderr, "SaveBox did not write back the bytes that LoadBox read\n");
        return false;
    }
    return true;
}

void LoadBox(benchmark::State& state, BoxBench& bench) {
    SmsBox box(bench.session, kReceivedSmsBox);
    for (auto _ : state) {
        box.LoadBox();
        benchmark::DoNotOptimize(box.rowCount());
    }
}

// Reading the same file with plain QFile and QString code: the whole file,
// then its lines split at "|".
void BaselineReadAndSplit(benchmark::State& state, BoxBench& bench) {
    for (auto _ : state) {
        QFile file(bench.BoxPath());
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot read the box file");
            break;
        }
        const QByteArray bytes = file.readAll();
        const QString text = QString::fromUtf16(
            reinterpret_cast<const char16_t*>(bytes.constData()) + 1, bytes.size() / 2 - 1);
        std::vector<QStringList> rows;
        for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            rows.push_back(line.split(u'|'));
        }
        benchmark::DoNotOptimize(rows.data());
    }
}

void SaveBox(benchmark::State& state, BoxBench& bench) {
    SmsBox box(bench.session, kReceivedSmsBox);
    box.LoadBox();
    for (auto _ : state) box.SaveBox();
}

// Writing the same bytes with one QFile write.
void BaselineWrite(benchmark::State& state, BoxBench& bench) {
    for (auto _ : state) {
        QFile file(bench.BaselinePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bench.corpus.boxFile) != bench.corpus.boxFile.size()) {
            state.SkipWithError("cannot write the baseline file");
            break;
        }
    }
}

// 10,000 records into the box of 100,000, the exchange and the save included;
// putting the box back between fetches is not timed.
void Receive(benchmark::State& state, BoxBench& bench) {
    SmsBox box(bench.session, kReceivedSmsBox);
    for (auto _ : state) {
        bench.ResetBoxFiles();
        box.LoadBox();
        bench.gateway.QueueBody(bench.corpus.reply);
        const auto start = std::chrono::steady_clock::now();
        const bool fetched = box.Receive();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!fetched || box.rowCount() != kBoxRows + kReplyRecords) {
            state.SkipWithError("Receive did not add the records");
            break;
        }
    }
    bench.ResetBoxFiles();
}

void RegisterBenchmarks(BoxBench& bench) {
    using Body = void (*)(benchmark::State&, BoxBench&);
    const std::pair<const char*, Body> realTimed[] = {
        {"LoadBox", LoadBox},
        {"BaselineReadAndSplit", BaselineReadAndSplit},
        {"SaveBox", SaveBox},
        {"BaselineWrite", BaselineWrite},
    };
    for (const auto& [name, body] : realTimed) {
        benchmark::RegisterBenchmark(
            name, [&bench, body = body](benchmark::State& state) { body(state, bench); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("Receive",
                                 [&bench](benchmark::State& state) { Receive(state, bench); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    InitHttpTransport();
    BoxBench bench;
    if (!CheckCorpus(bench)) return 1;
    RegisterBenchmarks(bench);

    RatioReporter report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    const bool met = PrintRatios(report, {{"LoadBox", "BaselineReadAndSplit", 3},
                                          {"SaveBox", "BaselineWrite", 3},
                                          {"Receive", "SaveBox", 2}});
    return met ? 0 : 1;
}
