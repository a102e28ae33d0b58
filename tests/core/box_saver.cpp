#include <QCoreApplication>
#include <cstdio>

#include "large_box_text.h"
#include "sms/box_file.h"

// Saves a large box over the file its argument names, saying "saving" just
// before, so that the atomic-save test can kill it while it writes.
int main(int argc, char* argv[]) {
    if (argc != 2) return 2;
    const QString text = LargeBoxText(200'000, u'n');
    std::puts("saving");
    std::fflush(stdout);
    QString why;
    return WriteBoxFile(QString::fromLocal8Bit(argv[1]), text, why) ? 0 : 1;
}
