#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "api/http_transport.h"
#include "bench_setup.h"
#include "box_corpus.h"
#include "ratio_report.h"
#include "recording_notifier.h"
#include "scripted_server.h"
#include "session.h"
#include "sms/sms_box.h"
#include "sms/sms_messages.h"

namespace {

constexpr int kReplyRecords = 10'000;

void WriteWhole(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// What the benchmarks of one box size work on: a working directory holding
// the received box of `rows` rows, and a gateway on 127.0.0.1 that answers a
// fetch with 10,000 more.
class BoxBench {
public:
    explicit BoxBench(int rows) : rows(rows), corpus(MakeBoxCorpus(rows, kReplyRecords)) {
        ConnectionSettings settings;
        settings.serverIp = gateway.Address();
        settings.password = QStringLiteral("bench");
        session.Settings().Store(settings);
        ResetBoxFiles();
    }

    // Puts the box of `rows` rows back, with the begin time its rows were
    // fetched up to, as a box that fetching built has them.
    void ResetBoxFiles() {
        WriteWhole(BoxPath(), corpus.boxFile);
        WriteWhole(session.WorkDir().filePath(QString::fromUtf16(kReceivedBeginTimeFileName)),
                   NewestBoxBeginTime());
    }

    QString BoxPath() const {
        return session.WorkDir().filePath(QString::fromUtf16(kReceivedBoxFileName));
    }
    QString FloorPath() const { return session.WorkDir().filePath(QStringLiteral("floor.txt")); }

    const int rows;
    QTemporaryDir dir{BenchParentDir() + QStringLiteral("/vuvozaz-bench-XXXXXX")};
    RecordingNotifier notifier;
    Session session{QDir(dir.path()), SystemLocalTime, notifier};
    ScriptedServer gateway;
    const BoxCorpus corpus;
};

// The model must read the corpus fully and write it back byte for byte, or
// the figures would compare different work.
bool CheckCorpus(BoxBench& bench) {
    SmsBox box(bench.session, kReceivedSmsBox);
    if (!box.LoadBox() || box.rowCount() != bench.rows) {
        std::fprintf(stderr, "LoadBox read %d rows of %d\n", box.rowCount(), bench.rows);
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
    for (auto _ : state) {
        SmsBox box(bench.session, kReceivedSmsBox);
        box.LoadBox();
        benchmark::DoNotOptimize(box.rowCount());
    }
}

// The least a load can do: one read, straight into the text (on a
// little-endian machine that is the decoding), and the lines and their fields
// found with Qt's one-unit searches, as views into the text, nothing copied.
void LoadFloor(benchmark::State& state, BoxBench& bench) {
    for (auto _ : state) {
        QFile file(bench.BoxPath());
        if (!file.open(QIODevice::ReadOnly) || !file.seek(2)) {
            state.SkipWithError("cannot read the box file");
            break;
        }
        QString text((file.size() - 2) / 2, Qt::Uninitialized);
        file.read(reinterpret_cast<char*>(text.data()), text.size() * 2);
        std::vector<std::array<QStringView, 5>> rows;
        rows.reserve(size_t(bench.rows));
        const QStringView all(text);
        for (qsizetype start = 0; start < all.size();) {
            qsizetype end = all.indexOf(u'\n', start);
            if (end < 0) end = all.size();
            const QStringView line = all.sliced(start, end - start);
            start = end + 1;
            std::array<QStringView, 5> fields;
            qsizetype from = 0;
            for (size_t field = 0; field + 1 < fields.size(); ++field) {
                const qsizetype bar = line.indexOf(u'|', from);
                if (bar < 0) break;
                fields[field] = line.sliced(from, bar - from);
                from = bar + 1;
            }
            fields.back() = line.sliced(from);
            rows.push_back(fields);
        }
        benchmark::DoNotOptimize(rows.data());
    }
}

void SaveBox(benchmark::State& state, BoxBench& bench) {
    SmsBox box(bench.session, kReceivedSmsBox);
    box.LoadBox();
    for (auto _ : state) box.SaveBox();
}

// The least a save can do: one write of the file's bytes, made beforehand.
void SaveFloor(benchmark::State& state, BoxBench& bench) {
    for (auto _ : state) {
        QFile file(bench.FloorPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bench.corpus.boxFile) != bench.corpus.boxFile.size()) {
            state.SkipWithError("cannot write the floor file");
            break;
        }
    }
}

// 10,000 records into the box, the exchange and the save included; putting
// the box back between fetches is not timed.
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
        if (!fetched || box.rowCount() != bench.rows + kReplyRecords) {
            state.SkipWithError("Receive did not add the records");
            break;
        }
    }
    bench.ResetBoxFiles();
}

// What Receive cannot do without: saving the box it grew.
void SaveGrownBox(benchmark::State& state, BoxBench& bench) {
    SmsBox box(bench.session, kReceivedSmsBox);
    box.LoadBox();
    bench.gateway.QueueBody(bench.corpus.reply);
    if (!box.Receive()) {
        state.SkipWithError("the box did not grow");
        return;
    }
    for (auto _ : state) box.SaveBox();
    bench.ResetBoxFiles();
}

using Body = void (*)(benchmark::State&, BoxBench&);

struct Measured {
    const char* name;
    Body body;
    bool manualTime;
};

constexpr Measured kMeasured[] = {
    {"LoadBox", LoadBox, false},   {"LoadFloor", LoadFloor, false},
    {"SaveBox", SaveBox, false},   {"SaveFloor", SaveFloor, false},
    {"Receive", Receive, true},    {"SaveGrownBox", SaveGrownBox, false},
};

std::string Named(const char* name, const BoxBench& bench) {
    return std::string(name) + "_" + std::to_string(bench.rows / 1000) + "k";
}

void RegisterBenchmarks(BoxBench& bench) {
    for (const Measured& measured : kMeasured) {
        auto* registered = benchmark::RegisterBenchmark(
            Named(measured.name, bench).c_str(),
            [&bench, body = measured.body](benchmark::State& state) { body(state, bench); });
        registered->Unit(benchmark::kMillisecond);
        if (measured.manualTime) {
            registered->UseManualTime();
        } else {
            registered->UseRealTime();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> kept;
    std::vector<char*> arguments = WithInterleaving(argc, argv, kept);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
    InitHttpTransport();
    std::vector<std::unique_ptr<BoxBench>> benches;
    for (int rows : {100'000, 1'000'000}) {
        std::fprintf(stderr, "making a box of %d rows\n", rows);
        benches.push_back(std::make_unique<BoxBench>(rows));
        if (!CheckCorpus(*benches.back())) return 1;
        RegisterBenchmarks(*benches.back());
    }
    std::printf("boxes written under %s\n", qPrintable(BenchParentDir()));

    RatioReporter report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    bool met = true;
    for (const auto& bench : benches) {
        const auto name = [&bench](const char* base) { return Named(base, *bench); };
        met = PrintRatios(report, {{name("LoadBox"), name("LoadFloor"), 1.5},
                                   {name("SaveBox"), name("SaveFloor"), 1.5},
                                   {name("Receive"), name("SaveGrownBox"), 1.2}}) &&
              met;
    }
    return met ? 0 : 1;
}
