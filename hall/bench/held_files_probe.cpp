// examhall_held_files_probe TEST: tells the kB of the heap that the hall's
// reader of attempts keeps between readings of TEST's folder (every file
// packed, so that a rescan parses only what changed), as glibc's bytes in
// use with the reader after one reading beside the same before it.
#include <QCoreApplication>
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "hall/attempts_reader.h"
#include "journal/attempt_folder_reader.h"
#include "journal/attempt_reader.h"

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s TEST\n", argv[0]);
        return 2;
    }
#ifdef __GLIBC__
    const QStringList folders = journal::ResultFolders(QString::fromLocal8Bit(argv[1]));
    const std::size_t before = mallinfo2().uordblks;
    journal::AttemptFolderReader reader(folders, hall::AttemptsReader::HeldBytes);
    std::size_t attempts = 0;
    reader.Read([&](const journal::Attempt&) { ++attempts; }, [](const journal::ReadFailure&) {});
    if (attempts == 0) return 1;
    std::printf("%zu\n", (mallinfo2().uordblks - before) / 1024);
    return 0;
#else
    return 1;  // the heap's figures are glibc's
#endif
}
