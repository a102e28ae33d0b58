/*
 * Measures how quickly the main window's received-box filter follows typing. It writes a
 * 100,000-row box, opens the window offscreen and waits until the list holds every row. It then
 * types each kTyping sequence a key at a time, timing each key until the window has settled. After
 * each key it also times a plain caseless scan of the same filter text over copies of the row
 * texts, which gives the floor. The longest keystroke is judged against 50 ms; the median
 * keystroke and the median floor are added as information.
 */
#include "filter_typing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/vuvozaz_dlg.h"
#include "box_corpus.h"
#include "dialog_operator.h"
#include "event_loop_wait.h"
#include "keyboard.h"
#include "recording_notifier.h"
#include "session.h"
#include "sms/box_text.h"
#include "sms/sms_messages.h"
#include "target_table.h"
#include "temp_work_dir.h"
#include "text/fixed_text.h"
#include "window_texts.h"

namespace {

using namespace std::chrono_literals;

// This must equal the rows that MakeBoxCorpus writes, since the wait below compares the model's
// row count to it.
constexpr int kRows = 100'000;
constexpr double kKeystrokeTargetMs = 50;
// Each round types all five sequences: 8 + 10 + 12 + 6 + 2 = 38 keys, or 114 keys in all.
constexpr int kRounds = 3;

// What an operator types, a key at a time: a word and taking it back, a
// number, Cyrillic, and a text no row holds. "\b" is a backspace.
const QString kTyping[] = {QStringLiteral("code\b\b\b\b"), QStringLiteral("+4917\b\b\b\b\b"),
                           QStringLiteral("привет\b\b\b\b\b\b"), QStringLiteral("zzq\b\b\b"),
                           QStringLiteral("e\b")};

// Nanoseconds turned into fractional milliseconds.
double Milliseconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    // For an even count this takes the upper middle value: with 4 values, index 2. An empty list
    // gives 0.
    return values.empty() ? 0 : values[values.size() / 2];
}

// The texts a filter looks at, one plain string each, as the floor scans them.
struct PlainRows {
    std::vector<QString> texts;  // number, port and message of each row in turn

    // Every row holding `needle`, found with Qt's own caseless search.
    std::vector<int> Holding(QStringView needle) const {
        std::vector<int> rows;
        // Texts are laid out three per row; the first field that holds the needle counts the row,
        // so each row is counted at most once.
        for (size_t row = 0; row * 3 < texts.size(); ++row) {
            for (size_t field = 0; field < 3; ++field) {
                if (texts[row * 3 + field].contains(needle, Qt::CaseInsensitive)) {
                    rows.push_back(int(row));
                    break;
                }
            }
        }
        return rows;
    }
};

PlainRows PlainRowsOf(const QAbstractItemModel& rows) {
    PlainRows plain;
    plain.texts.reserve(size_t(rows.rowCount()) * 3);
    for (int row = 0; row < rows.rowCount(); ++row) {
        // Columns 1 to 3 of each row are copied once, as strings, so the floor scan does no model
        // lookups.
        for (const int column : {1, 2, 3}) plain.texts.push_back(rows.index(row, column).data().toString());
    }
    return plain;
}

QWidget* ReceivingPage(const CVuvozazDlg& window) {
    const auto* tabs = window.findChild<QTabWidget*>();
    for (int index = 0; tabs && index < tabs->count(); ++index) {
        // The page is found by its tab's shown text; nullptr if there is no tab bar or no such
        // tab, which the caller reports as a failure.
        if (tabs->tabText(index) == Text(kReceivingBoxTab)) return tabs->widget(index);
    }
    return nullptr;
}

// Lets the window handle the key and redraw.
void Settle() {
    // Handles the key, then delivers the events posted while handling it, then processes again so
    // the updates that follow are done before the timer stops.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

}  // namespace

void MeasureFilterTyping(TargetTable& table) {
    const std::string longest = "longest filter keystroke, 100,000-row received box (box_corpus)";
    const std::string median = "median filter keystroke, 100,000-row received box";
    std::fprintf(stderr, "measuring %s\n", longest.c_str());
    TempWorkDir dir;
    QFile box(dir.FilePath(Text(kReceivedBoxFileName)));
    const QByteArray bytes = MakeBoxCorpus(kRows, 0).boxFile;
    if (!box.open(QIODevice::WriteOnly) || box.write(bytes) != bytes.size()) {
        return table.AddFailure(longest, "cannot write the box file", kKeystrokeTargetMs);
    }
    box.close();
    RecordingNotifier notifier;
    Session session(dir.Dir(), SystemLocalTime, notifier);
    DialogOperator dialogs;
    CVuvozazDlg window(session);
    // A fixed window size keeps the redraw work the same from run to run.
    window.resize(1366, 768);
    window.show();
    QWidget* page = ReceivingPage(window);
    auto* field = page ? page->findChild<QLineEdit*>() : nullptr;
    auto* list = page ? page->findChild<QTableView*>() : nullptr;
    if (!field || !list) return table.AddFailure(longest, "no filter field over the received box", kKeystrokeTargetMs);
    window.findChild<QTabWidget*>()->setCurrentWidget(page);
    // The rows may arrive after the window shows, so the event loop runs for up to 120 s until all
    // 100,000 are in the model.
    if (!RunEventLoopUntil([list] { return list->model()->rowCount() == kRows; }, 120s)) {
        return table.AddFailure(longest, "the box's rows did not come", kKeystrokeTargetMs);
    }
    // The snapshot is taken once, from the full model, before any filter is applied.
    const PlainRows plain = PlainRowsOf(*list->model());
    field->setFocus();
    // Settles the focus change so its events are not counted in the first keystroke.
    Settle();

    std::vector<double> keystrokes;
    std::vector<double> floors;
    QString slowest;  // the filter text the slowest keystroke made
    size_t shownRows = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (const QString& typing : kTyping) {
            for (const QChar key : typing) {
                QElapsedTimer timer;
                timer.start();
                if (key == u'\b') {
                    QTest::keyClick(field, Qt::Key_Backspace);
                } else {
                    TypeKeys(field, QString(key));
                }
                Settle();
                keystrokes.push_back(Milliseconds(timer));
                // Using >= lets a tie with the slowest so far take the later key; the text
                // recorded is the filter after that key.
                if (keystrokes.back() >= *std::ranges::max_element(keystrokes)) slowest = field->text();
                // The floor, for the same text, right after.
                timer.restart();
                shownRows += plain.Holding(field->text()).size();
                // An empty filter still gets scanned but is recorded as 0 ms.
                floors.push_back(field->text().isEmpty() ? 0 : Milliseconds(timer));
            }
        }
    }
    std::fprintf(stderr, "%zu keystrokes, %zu rows matched by the floor in all\n", keystrokes.size(), shownRows);
    // The largest single keystroke is judged against the target.
    table.AddTimed(longest, *std::ranges::max_element(keystrokes), kKeystrokeTargetMs,
                   "from the key to the list redrawn, to \"" + slowest.toStdString() + "\"");
    // The note holds the median floor time.
    char note[128];
    std::snprintf(note, sizeof note, "Qt's caseless contains over the same texts: %.1f ms (median)",
                  Median(floors));
    table.AddInformation(median, Median(keystrokes), note);
}
