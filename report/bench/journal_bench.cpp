// Speed of reading the journal against the disk and the JSON parser alone:
// 10,000 attempts of a 100-question test, read (a) as plain simdjson reads
// every line of every file, touching every field, and (b) by
// journal::ReadAttempts. The ratio of (b) to (a) is what the journal's own
// checks, joins and conversions cost. Then the incremental reader's read
// again of the same, unchanged folder.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include "journal/attempt_folder_reader.h"
#include "journal/attempt_reader.h"
#include "report/tools/results_sample.h"

namespace report {
namespace {

constexpr int Questions = 100;
constexpr int Attempts = 10'000;

struct Sample {
    QTemporaryDir folder;
    QString test;
};

// The files are written once for every run of the benchmark.
const Sample& TheSample() {
    static const std::unique_ptr<Sample> sample = [] {
        auto made = std::make_unique<Sample>();
        made->test = WriteResultsSample(made->folder.path(), Questions, Attempts);
        return made;
    }();
    return *sample;
}

// Every scalar of the line taken out, so that none is skipped unread.
std::size_t TouchEveryField(simdjson::ondemand::parser& parser, const char* line,
                            std::size_t length, std::size_t capacity) {
    std::size_t touched = 0;
    simdjson::ondemand::document document;
    if (parser.iterate(line, length, capacity).get(document)) return 0;
    simdjson::ondemand::object object;
    if (document.get_object().get(object)) return 0;
    for (auto field : object) {
        std::string_view key;
        simdjson::ondemand::value value;
        if (field.unescaped_key().get(key) || field.value().get(value)) return 0;
        simdjson::ondemand::json_type type;
        if (value.type().get(type)) return 0;
        switch (type) {
            case simdjson::ondemand::json_type::string: {
                std::string_view text;
                if (!value.get_string().get(text)) touched += text.size();
                break;
            }
            case simdjson::ondemand::json_type::number: {
                double number = 0;
                if (!value.get_double().get(number)) touched += number > 0;
                break;
            }
            case simdjson::ondemand::json_type::boolean: {
                bool flag = false;
                if (!value.get_bool().get(flag)) touched += flag;
                break;
            }
            default:
                break;
        }
        touched += key.size();
    }
    return touched;
}

void PlainSimdjson(benchmark::State& state) {
    const Sample& sample = TheSample();
    if (sample.test.isEmpty()) {
        state.SkipWithError("the sample could not be written");
        return;
    }
    const std::filesystem::path folder = journal::ResultFolders(sample.test).front().toStdString();
    simdjson::ondemand::parser parser;
    for (auto _ : state) {
        std::size_t touched = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            simdjson::padded_string bytes;
            if (simdjson::padded_string::load(entry.path().string()).get(bytes)) continue;
            const char* const end = bytes.data() + bytes.size();
            for (const char* line = bytes.data(); line < end;) {
                const char* lf = static_cast<const char*>(std::memchr(line, '\n', end - line));
                if (!lf) break;
                touched += TouchEveryField(parser, line, std::size_t(lf - line),
                                           std::size_t(end - line) + simdjson::SIMDJSON_PADDING);
                line = lf + 1;
            }
        }
        benchmark::DoNotOptimize(touched);
    }
    state.counters["per_attempt"] = benchmark::Counter(
        Attempts, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ReadAttempts(benchmark::State& state) {
    const Sample& sample = TheSample();
    if (sample.test.isEmpty()) {
        state.SkipWithError("the sample could not be written");
        return;
    }
    const QStringList folders = journal::ResultFolders(sample.test);
    for (auto _ : state) {
        std::size_t questions = 0;
        journal::ReadAttempts(
            folders,
            [&](const journal::Attempt& attempt) { questions += attempt.questions.size(); },
            [](const journal::ReadFailure&) {});
        benchmark::DoNotOptimize(questions);
    }
    state.counters["per_attempt"] = benchmark::Counter(
        Attempts, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A live window's read again when no file has changed: each file opened and
// its stamp compared, the attempts joined from memory, but for the files past
// what the reader holds by default, read from the disk again ("parsed").
void FolderReadAgain(benchmark::State& state) {
    const Sample& sample = TheSample();
    if (sample.test.isEmpty()) {
        state.SkipWithError("the sample could not be written");
        return;
    }
    journal::AttemptFolderReader reader(journal::ResultFolders(sample.test));
    const auto noFailure = [](const journal::ReadFailure&) {};
    reader.Read([](const journal::Attempt&) {}, noFailure);
    for (auto _ : state) {
        std::size_t questions = 0;
        reader.Read([&](const journal::Attempt& attempt) { questions += attempt.questions.size(); },
                    noFailure);
        benchmark::DoNotOptimize(questions);
    }
    state.counters["parsed"] = reader.filesParsed();
}

BENCHMARK(PlainSimdjson)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAttempts)->Unit(benchmark::kMillisecond);
BENCHMARK(FolderReadAgain)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace report

BENCHMARK_MAIN();
