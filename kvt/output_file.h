// Where a command writes: a file that appears whole or not at all, or, for
// "-", standard output, which gets the bytes only once they are all there.
#pragma once

#include <QSaveFile>
#include <QString>
#include <QTemporaryFile>
#include <QTextStream>

namespace kvt {

class OutputFile {
  public:
    explicit OutputFile(const QString& path);

    // Opens the output, telling `errors` why when it cannot.
    bool open(QTextStream& errors);
    QIODevice& device();
    // Nothing appears; a file that was there stays as it was.
    void cancel();
    // Puts the whole output in its place; false when that failed.
    bool commit();
    QString errorString() const;
    // The output in messages: "файл ИМЯ" or "стандартный вывод".
    QString description() const;

  private:
    bool toStandardOutput_;
    QSaveFile saved_;
    QTemporaryFile spooled_;  // for standard output
    QString error_;           // why copying to standard output failed
};

}  // namespace kvt
