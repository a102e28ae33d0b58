#include "send_task_file.h"

#include <QFileInfo>
#include <QLockFile>
#include <mutex>

#include "sms/box_file.h"
#include "sms/box_text.h"

namespace {

constexpr char16_t kLockSuffix[] = u".lock";
// Another console holds the file only to read and rewrite it.
constexpr int kLockWaitMs = 10000;

std::bitset<kTaskIds> IdsOf(const std::vector<PendingNumber>& numbers) {
    std::bitset<kTaskIds> ids;
    for (const PendingNumber& number : numbers) ids.set(size_t(number.taskId));
    return ids;
}

// A whole number of 0 to `limit` - 1, or -1.
int IndexField(QStringView text, int limit) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= 0 && value < limit ? value : -1;
}

// One line of the file; nothing when its task id or position is unusable.
std::optional<PendingNumber> ReadLine(QStringView line) {
    QStringView rest = line;
    PendingNumber number;
    number.taskId = IndexField(TakeField(rest, u'|'), kTaskIds);
    number.position = IndexField(TakeField(rest, u'|'), kNumbersPerTask);
    if (number.taskId < 0 || number.position < 0) return std::nullopt;
    number.phoneNum = UnescapeFromFile(TakeField(rest, u'|'));
    number.ports = UnescapeFromFile(TakeField(rest, u'|'));
    number.sendTime = TakeField(rest, u'|').toString();
    number.message = UnescapeFromFile(rest);
    return number;
}

void WriteLine(BoxFileOut& out, const PendingNumber& number) {
    out.WriteDecimal(number.taskId);
    out.Write(u"|");
    out.WriteDecimal(number.position);
    out.Write(u"|");
    out.WriteEscaped(number.phoneNum);
    out.Write(u"|");
    out.WriteEscaped(number.ports);
    out.Write(u"|");
    out.Write(number.sendTime);
    out.Write(u"|");
    out.WriteEscaped(number.message);
    out.Write(u"\n");
}

// The file and its lock file, taken for as long as this lives.
class LockedTaskFile {
public:
    explicit LockedTaskFile(const QDir& workDir)
        : path_(workDir.filePath(QString::fromUtf16(kSendTaskFileName))),
          lock_(path_ + QString::fromUtf16(kLockSuffix)) {
        // Only a lock whose process is gone is stale.
        lock_.setStaleLockTime(0);
        locked_ = lock_.tryLock(kLockWaitMs);
    }

    bool Locked() const { return locked_; }
    const QString& Path() const { return path_; }
    // The file's text; empty for a missing file (which is not created).
    std::optional<QString> Text() const {
        return QFileInfo::exists(path_) ? ReadBoxFile(path_) : QString();
    }

private:
    QString path_;
    QLockFile lock_;
    bool locked_ = false;
};

}  // namespace

PendingTasks PendingTasksOf(SendTaskTable& table) {
    PendingTasks tasks;
    std::lock_guard guard(table.Lock());
    for (int taskId = 0; taskId < kTaskIds; ++taskId) {
        for (int position = 0; position < kNumbersPerTask; ++position) {
            const SendTaskSlot& slot = table.Slot(taskId, position);
            if (slot.state != SlotState::Sending && slot.state != SlotState::Sended) continue;
            tasks.numbers.push_back(
                {taskId, position, slot.phoneNum, slot.ports, slot.sendTime, slot.message});
        }
    }
    tasks.owned = table.TakeRecordedIds() | IdsOf(tasks.numbers);
    return tasks;
}

bool WriteSendTaskFile(const QDir& workDir, const PendingTasks& tasks, QString& why) {
    const LockedTaskFile file(workDir);
    if (!file.Locked()) {
        why = QStringLiteral("%1 is locked by another console").arg(file.Path());
        return false;
    }
    const std::optional<QString> text = file.Text();
    if (!text) {
        why = QStringLiteral("%1 cannot be read").arg(file.Path());
        return false;
    }
    return WriteBoxFile(
        file.Path(),
        [&](BoxFileOut& out) {
            ForEachListFileLine(*text, [&](QStringView line, qsizetype) {
                const std::optional<PendingNumber> number = ReadLine(line);
                if (number && !tasks.owned.test(size_t(number->taskId))) {
                    out.Write(line);
                    out.Write(u"\n");
                }
                return true;
            });
            for (const PendingNumber& number : tasks.numbers) WriteLine(out, number);
        },
        why);
}

std::optional<std::vector<PendingNumber>> ReadSendTaskFile(const QDir& workDir) {
    const LockedTaskFile file(workDir);
    if (!file.Locked()) return std::nullopt;
    const std::optional<QString> text = file.Text();
    if (!text) return std::nullopt;
    std::vector<PendingNumber> numbers;
    ForEachListFileLine(*text, [&numbers](QStringView line, qsizetype) {
        if (std::optional<PendingNumber> number = ReadLine(line)) numbers.push_back(std::move(*number));
        return true;
    });
    return numbers;
}

void RestorePendingNumbers(SendTaskTable& table, const std::vector<PendingNumber>& numbers) {
    std::lock_guard guard(table.Lock());
    for (const PendingNumber& number : numbers) table.RestoreSlot(number);
}

std::optional<PendingTasks> SendTaskFileFollower::Changes(SendTaskTable& table) {
    PendingTasks now = PendingTasksOf(table);
    // A number recorded or taken back and finished since the last write
    // leaves its id owned without a number: its line may still be there.
    if (now.numbers == written_ && now.owned == IdsOf(now.numbers)) return std::nullopt;
    // The ids written last time that finished since: their lines go.
    now.owned |= IdsOf(written_);
    written_ = now.numbers;
    return now;
}
