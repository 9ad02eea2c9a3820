// The input of a command: a file by its path, or standard input for "-".
#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryFile>
#include <QTextStream>

namespace kvt {

// The path that stands for standard input or output.
inline constexpr QStringView StandardStream = u"-";

class InputFile {
  public:
    explicit InputFile(const QString& path) : path_(path) {}

    // Opens the input, telling `errors` why when it cannot. A file by its
    // path is opened only when it is a regular one (see
    // examforge::OpenForSharedReading). `seekable` copies standard input to a
    // temporary file first, for an input that is read twice: no more than
    // testfile::LargestFile bytes of it.
    bool open(QTextStream& errors, bool seekable = false);
    QIODevice& device() { return copied_ ? static_cast<QIODevice&>(copy_) : file_; }

  private:
    bool copyToTemporaryFile(QTextStream& errors);

    QString path_;
    QFile file_;
    QTemporaryFile copy_;
    bool copied_ = false;
};

}  // namespace kvt
