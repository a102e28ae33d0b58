#include "window_opening.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTableView>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "app/vuvozaz_dlg.h"
#include "box_corpus.h"
#include "dialog_operator.h"
#include "event_loop_wait.h"
#include "plain_box_file.h"
#include "recording_notifier.h"
#include "session.h"
#include "sms/sms_messages.h"
#include "target_table.h"
#include "temp_work_dir.h"
#include "timed_application.h"
#include "text/fixed_text.h"
#include "window_texts.h"

namespace {

using namespace std::chrono_literals;

constexpr double kShownTargetMs = 200;
constexpr std::chrono::milliseconds kExposeTimeout = 60s;
// Generous: the rows of a million-row box may come in well after the window shows.
constexpr std::chrono::milliseconds kRowsTimeout = 120s;

struct BoxToOpen {
    // Its size and the corpus it was made from.
    const char* description;
    int rows;
    bool (*write)(const QString& path, int rows);
};

bool WriteCorpusBox(const QString& path, int rows) {
    const QByteArray bytes = MakeBoxCorpus(rows, 0).boxFile;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The million rows get short bodies, so that making the file stays quick.
const BoxToOpen kBoxes[] = {
    {"100,000-row received box (box_corpus, realistic lengths)", 100'000, WriteCorpusBox},
    {"1,000,000-row received box (plain_box_file, bodies of 20-60 chars)", 1'000'000,
     WritePlainReceivedBox},
};

// What the window may hold for a box, in memory above an empty start: its
// file's size and half as much again.
constexpr double kHeldPerFileByte = 1.5;

// The bytes of this process resident in memory now.
double ResidentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.size() > 1 ? pages[1].toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

constexpr double kMegabyte = 1024.0 * 1024.0;

double Milliseconds(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

const QAbstractItemModel* ReceivedBoxRows(const CVuvozazDlg& window) {
    const auto* tabs = window.findChild<QTabWidget*>();
    for (int index = 0; tabs && index < tabs->count(); ++index) {
        if (tabs->tabText(index) != Text(kReceivingBoxTab)) continue;
        const auto* list = tabs->widget(index)->findChild<QTableView*>();
        return list ? list->model() : nullptr;
    }
    return nullptr;
}

bool Exposed(const CVuvozazDlg& window) {
    return window.windowHandle() && window.windowHandle()->isExposed();
}

void OpenWindowOn(const TempWorkDir& dir, const BoxToOpen& box, TargetTable& table) {
    const std::string shown = std::string("window shown and exposed, ") + box.description;
    const std::string listed = std::string("rows in the list, ") + box.description;
    std::fprintf(stderr, "measuring %s\n", shown.c_str());
    RecordingNotifier notifier;
    Session session(dir.Dir(), SystemLocalTime, notifier);
    // A dialog nobody expects is closed rather than left waiting in a modal loop.
    DialogOperator dialogs;

    const double residentBefore = ResidentBytes();
    QElapsedTimer sinceMaking;
    sinceMaking.start();
    TimedApplication::Instance().StartMeasuring();
    CVuvozazDlg window(session);
    window.show();
    const bool exposed = RunEventLoopUntil([&window] { return Exposed(window); }, kExposeTimeout);
    const double exposedMs = Milliseconds(sinceMaking);
    if (exposed) {
        table.AddTimed(shown, exposedMs, kShownTargetMs);
    } else {
        table.AddFailure(shown, "not exposed within 60 s", kShownTargetMs);
    }

    const QAbstractItemModel* rows = ReceivedBoxRows(window);
    if (!rows) return table.AddFailure(listed, "no received box list", std::nullopt);
    // A load that fails says so to the operator.
    RunEventLoopUntil([&] { return rows->rowCount() >= box.rows || !notifier.texts.isEmpty(); },
                      kRowsTimeout);
    const double listedMs = Milliseconds(sinceMaking);
    if (rows->rowCount() != box.rows) {
        return table.AddFailure(listed,
                                std::to_string(rows->rowCount()) + " rows listed; told \"" +
                                    notifier.texts.join(u" / ").toStdString() + "\"",
                                std::nullopt);
    }
    // Taking the rows into the list happens on the window's thread.
    char note[64];
    std::snprintf(note, sizeof note, "longest event handled meanwhile: %.1f ms",
                  TimedApplication::Instance().LongestMs());
    table.AddInformation(listed, listedMs, note);

    const double fileBytes = double(QFileInfo(dir.FilePath(Text(kReceivedBoxFileName))).size());
    table.AddMegabytes(std::string("memory held above an empty start, ") + box.description,
                       (ResidentBytes() - residentBefore) / kMegabyte, kHeldPerFileByte * fileBytes / kMegabyte,
                       "the file's size and half as much again");
}

}  // namespace

void MeasureWindowOpening(TargetTable& table) {
    {
        // The empty start: what any window holds (fonts, styles, caches) is
        // in memory before the boxes are measured.
        TempWorkDir empty;
        RecordingNotifier notifier;
        Session session(empty.Dir(), SystemLocalTime, notifier);
        CVuvozazDlg window(session);
        window.show();
        RunEventLoopUntil([&window] { return Exposed(window); }, kExposeTimeout);
    }
    for (const BoxToOpen& box : kBoxes) {
        TempWorkDir dir;
        std::fprintf(stderr, "writing a %s\n", box.description);
        // With the begin time its rows were fetched up to, as a box that
        // fetching built has it.
        QFile beginTime(dir.FilePath(Text(kReceivedBeginTimeFileName)));
        if (!box.write(dir.FilePath(Text(kReceivedBoxFileName)), box.rows) ||
            !beginTime.open(QIODevice::WriteOnly) || beginTime.write(NewestBoxBeginTime()) <= 0) {
            table.AddFailure(std::string("write a ") + box.description, "cannot write the box file",
                             std::nullopt);
            continue;
        }
        OpenWindowOn(dir, box, table);
    }
}
