/*
 * Turns a test file into the report's question list in one pass, taking each line's digest from
 * its stored bytes and its text and key from the parsed form.
 */
#include "report/test_questions.h"

#include <QFile>

#include "banks/stored_test_file.h"
#include "journal/attempt_reader.h"
#include "qtcommon/platform/readable_file.h"
#include "testfile/stored_question.h"

namespace report {

TestQuestions ReadTestQuestions(const QString& path, std::vector<banks::BankQuestion>* whole) {
    TestQuestions test;
    QFile file;
    test.opened = examforge::OpenForSharedReading(path, file, test.notOpened);
    if (!test.opened) return test;
    banks::DeviceLines lines(file);
    QByteArray line;
    while (lines.readLine(line)) {
        const std::string_view stored(line.constData(), std::size_t(line.size()));
        const testfile::StoredQuestion read =
            testfile::ReadStoredQuestion(stored, testfile::LineCheck);
        const banks::BankQuestion question = banks::ToBankQuestion(read);
        test.questions.push_back(
            {lines.lineNumber(), journal::LineDigest(stored), question.text, question.correct});
        // Appended without clearing, so indexes match test.questions only if the caller passes an
        // empty vector.
        if (whole) whole->push_back(question);
    }
    // The loop ends alike at the file's end and at damage, so only this tells them apart;
    // questions already read are kept.
    test.damage = lines.damage();
    if (test.damage != banks::Damage::None) test.damagedLine = lines.lineNumber();
    return test;
}

}  // namespace report
