// Speed of the test-file library over about 1 MB of records, each figure
// beside a memcpy of the same bytes timed in the same iterations.
// The counter "x_memcpy" is the library's time divided by memcpy's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "testfile/line_io.h"
#include "testfile/record.h"

namespace testfile {
namespace {

constexpr std::size_t TargetBytes = 1 << 20;

struct PlainQuestion {
    bool multiple;
    std::u32string question;
    AnswerTexts answers;
    std::u32string correctDigits;
};

// Questions of a usual size with Cyrillic and Latin text and line breaks,
// enough of them for about 1 MB of stored lines.
std::vector<PlainQuestion> MakeQuestions() {
    std::vector<PlainQuestion> questions;
    std::size_t bytes = 0;
    for (int n = 0; bytes < TargetBytes; ++n) {
        PlainQuestion question{n % 2 == 1,
                               U"Вопрос номер " + std::u32string(1, U'0' + n % 10) +
                                   U": какое из утверждений о скорости света в вакууме верно?\r\n"
                                   U"Выберите правильный ответ (answer in English is fine too).",
                               {U"Около 300 000 км/с", U"Около 150 000 км/с", U"Она бесконечна",
                                U"Зависит от наблюдателя — «€» и «№» тоже символы"},
                               n % 2 == 1 ? U"13" : U"1"};
        bytes += ComposeRecord(question.multiple, question.question, question.answers,
                               question.correctDigits)
                     .size();
        questions.push_back(std::move(question));
    }
    return questions;
}

struct StoredFile {
    std::vector<std::string> lines;
    std::string bytes;  // the lines with their CR LF, as the file holds them
};

StoredFile MakeStoredFile() {
    StoredFile file;
    for (const auto& question : MakeQuestions()) {
        file.lines.push_back(ScrambleRecord(ComposeRecord(question.multiple, question.question,
                                                          question.answers, question.correctDigits))
                                 .stored);
        file.bytes += file.lines.back();
        file.bytes += LineBreak;
    }
    return file;
}

using Clock = std::chrono::steady_clock;

// Times `work` and a memcpy of `bytes` in every iteration; reports the work's
// time, and its ratio to memcpy's as the counter x_memcpy.
template <typename Work>
void TimeBesideMemcpy(benchmark::State& state, const std::string& bytes, Work work) {
    std::string copy(bytes.size(), '\0');
    Clock::duration workTime{};
    Clock::duration memcpyTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        work();
        const auto middle = Clock::now();
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        workTime += middle - start;
        memcpyTime += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["x_memcpy"] = std::chrono::duration<double>(workTime).count() /
                                 std::chrono::duration<double>(memcpyTime).count();
    state.counters["memcpy_us"] =
        benchmark::Counter(std::chrono::duration<double, std::micro>(memcpyTime).count(),
                           benchmark::Counter::kAvgIterations);
}

// The plain records as bytes, 4 a character, as the library takes them in.
std::string PlainBytes(const std::vector<PlainQuestion>& questions) {
    std::string bytes;
    for (const auto& question : questions) {
        const auto plain = ComposeRecord(question.multiple, question.question, question.answers,
                                         question.correctDigits);
        bytes.append(reinterpret_cast<const char*>(plain.data()), plain.size() * sizeof(char32_t));
    }
    return bytes;
}

// Compared with memcpy of the bytes it reads (the plain records, 4 bytes a
// character) and of the bytes it writes (the stored lines, 1 byte a character).
enum class Beside { PlainBytes, StoredBytes };

std::string BytesBeside(const std::vector<PlainQuestion>& questions, Beside beside) {
    return beside == Beside::PlainBytes ? PlainBytes(questions) : MakeStoredFile().bytes;
}

void BM_ComposeAndScramble(benchmark::State& state, Beside beside) {
    const auto questions = MakeQuestions();
    TimeBesideMemcpy(state, BytesBeside(questions, beside), [&] {
        for (const auto& question : questions) {
            const auto plain = ComposeRecord(question.multiple, question.question, question.answers,
                                             question.correctDigits);
            auto result = ScrambleRecord(plain);
            benchmark::DoNotOptimize(result.stored.data());
        }
    });
}

// Scrambling alone, of records composed beforehand.
void BM_Scramble(benchmark::State& state, Beside beside) {
    const auto questions = MakeQuestions();
    std::vector<std::u32string> plains;
    for (const auto& question : questions) {
        plains.push_back(ComposeRecord(question.multiple, question.question, question.answers,
                                       question.correctDigits));
    }
    TimeBesideMemcpy(state, BytesBeside(questions, beside), [&] {
        for (const auto& plain : plains) {
            auto result = ScrambleRecord(plain);
            benchmark::DoNotOptimize(result.stored.data());
        }
    });
}

BENCHMARK_CAPTURE(BM_ComposeAndScramble, beside_plain_bytes, Beside::PlainBytes)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComposeAndScramble, beside_stored_bytes, Beside::StoredBytes)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Scramble, beside_plain_bytes, Beside::PlainBytes)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Scramble, beside_stored_bytes, Beside::StoredBytes)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Every character of every line through RecordCursor, as the readers take them.
std::uint64_t WalkLine(std::string_view line) {
    RecordCursor cursor(line);
    std::uint64_t sum = cursor.Mode().value_or(0);
    for (auto step = cursor.Next(); step.status == RecordCursor::Status::Character;
         step = cursor.Next()) {
        sum += step.character + static_cast<std::uint64_t>(step.field);
    }
    return sum;
}

void BM_Walk(benchmark::State& state) {
    const StoredFile file = MakeStoredFile();
    TimeBesideMemcpy(state, file.bytes, [&] {
        std::uint64_t sum = 0;
        for (const auto& line : file.lines) sum += WalkLine(line);
        benchmark::DoNotOptimize(sum);
    });
}
BENCHMARK(BM_Walk)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The file read line by line from memory, each line walked.
void BM_ReadAndWalk(benchmark::State& state) {
    const StoredFile file = MakeStoredFile();
    std::istringstream in(file.bytes);
    TimeBesideMemcpy(state, file.bytes, [&] {
        in.clear();
        in.seekg(0);
        LineReader reader(in);
        std::string line;
        std::uint64_t sum = 0;
        while (reader.ReadLine(line)) sum += WalkLine(line);
        benchmark::DoNotOptimize(sum);
    });
}
BENCHMARK(BM_ReadAndWalk)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace testfile

BENCHMARK_MAIN();
