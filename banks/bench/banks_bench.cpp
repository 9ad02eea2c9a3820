// Speed of the banks' conversions, for every format in the table, on tests of
// 1,000 and 100,000 questions: export (test file to bank) and, for formats
// that are read too, import (bank to test file), each beside a memcpy of its
// input bytes. The input is in memory; the output goes nowhere, as the
// program streams it to a file.
// The counter "per_question" is the time of one question.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "banks/formats/registry.h"
#include "banks/input_text.h"
#include "banks/stored_test_file.h"

namespace banks {
namespace {

constexpr int Sizes[] = {1'000, 100'000};

// One-line, single-answer questions of a usual size, Cyrillic and Latin,
// which every format can say.
QByteArray MakeTestFile(int questions) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const auto writer = MakeTestFileWriter(buffer);
    for (int n = 0; n < questions; ++n) {
        BankQuestion question;
        question.text = QStringLiteral(
                            "Вопрос %1: какое из утверждений о скорости света в вакууме "
                            "верно? (answer in English is fine too)")
                            .arg(n);
        question.answers = {QStringLiteral("Около 300 000 км/с"),
                            QStringLiteral("Около 150 000 км/с"),
                            QStringLiteral("Она бесконечна, \"как\" думали"),
                            QStringLiteral("Зависит от наблюдателя — «€» и «№» тоже символы")};
        question.correct[std::size_t(n % 4)] = true;
        writer->write(question, n + 1);
    }
    return bytes;
}

const QByteArray& TestFile(int questions) {
    static std::map<int, QByteArray> files;
    auto [place, added] = files.try_emplace(questions);
    if (added) place->second = MakeTestFile(questions);
    return place->second;
}

// Every question of the reader through the writer.
void Convert(BankReader& reader, BankWriter& writer) {
    int number = 0;
    while (const auto item = reader.next()) {
        if (item->question) writer.write(*item->question, ++number);
    }
    writer.finish();
}

// Takes every byte and keeps none, as a file does for the program that
// writes it: a timed conversion then pays for no buffer growing in memory.
class DiscardingDevice : public QIODevice {
  public:
    DiscardingDevice() { open(QIODevice::WriteOnly); }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override { return length; }
};

void ExportTo(QIODevice& out, const BankFormat& format, const QByteArray& test) {
    QByteArray input = test;
    QBuffer in(&input);
    in.open(QIODevice::ReadOnly);
    const auto reader = MakeTestFileReader(in);
    const auto writer = format.makeWriter(out, WriterOptions{});
    Convert(*reader, *writer);
}

void ImportTo(QIODevice& out, const BankFormat& format, const QByteArray& bank) {
    QByteArray input = bank;
    QBuffer in(&input);
    in.open(QIODevice::ReadOnly);
    DeviceInputText text(in, InputEncoding::Detect);
    const auto reader = format.makeReader(text);
    const auto writer = MakeTestFileWriter(out);
    Convert(*reader, *writer);
}

// What a conversion writes, kept in memory.
template <typename Conversion>
QByteArray Collected(Conversion convert) {
    QByteArray output;
    QBuffer out(&output);
    out.open(QIODevice::WriteOnly);
    convert(out);
    return output;
}

QByteArray Export(const BankFormat& format, const QByteArray& test) {
    return Collected([&](QIODevice& out) { ExportTo(out, format, test); });
}

QByteArray Import(const BankFormat& format, const QByteArray& bank) {
    return Collected([&](QIODevice& out) { ImportTo(out, format, bank); });
}

// The test file of that many questions in the format, made once.
const QByteArray& Bank(const BankFormat& format, int questions) {
    static std::map<std::pair<const BankFormat*, int>, QByteArray> banks;
    auto [place, added] = banks.try_emplace({&format, questions});
    if (added) place->second = Export(format, TestFile(questions));
    return place->second;
}

void SetPerQuestion(benchmark::State& state, int questions, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["per_question"] = benchmark::Counter(
        questions, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Export(benchmark::State& state, const BankFormat* format, int questions) {
    const QByteArray& test = TestFile(questions);
    DiscardingDevice out;
    for (auto _ : state) ExportTo(out, *format, test);
    SetPerQuestion(state, questions, std::size_t(test.size()));
}

void BM_Import(benchmark::State& state, const BankFormat* format, int questions) {
    const QByteArray& bank = Bank(*format, questions);
    if (Import(*format, bank) != TestFile(questions)) state.SkipWithError("the round trip differs");
    DiscardingDevice out;
    for (auto _ : state) ImportTo(out, *format, bank);
    SetPerQuestion(state, questions, std::size_t(bank.size()));
}

// memcpy of the same bytes, as the floor of any conversion.
void BM_Memcpy(benchmark::State& state, std::size_t bytes, int questions) {
    std::string from(bytes, 'x');
    std::string to(bytes, '\0');
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    SetPerQuestion(state, questions, bytes);
}

void RegisterAll() {
    for (const BankFormat& format : BankFormats()) {
        for (const int questions : Sizes) {
            const std::string suffix = std::string(format.name) + "/" + std::to_string(questions);
            const std::size_t testBytes = std::size_t(TestFile(questions).size());
            const std::size_t bankBytes = std::size_t(Bank(format, questions).size());
            benchmark::RegisterBenchmark(("Export/" + suffix).c_str(), BM_Export, &format,
                                         questions)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("Export_memcpy/" + suffix).c_str(), BM_Memcpy, testBytes,
                                         questions);
            if (!format.makeReader) continue;  // a format that is only written
            benchmark::RegisterBenchmark(("Import/" + suffix).c_str(), BM_Import, &format,
                                         questions)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("Import_memcpy/" + suffix).c_str(), BM_Memcpy, bankBytes,
                                         questions);
        }
    }
}

}  // namespace
}  // namespace banks

int main(int argc, char** argv) {
    banks::RegisterAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
