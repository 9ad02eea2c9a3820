/*
 * Pulls items from a reader one at a time and hands each question to a writer, counting those
 * carried over and those refused. ImportBank and ExportTest pick the reader, the writer and the
 * rules; the loop and the choice of ending are shared in ConvertQuestions. Questions reach the
 * output as they are met, even after a refusal, so the returned ending tells whether the output
 * may be kept.
 */
#include "banks/bank_conversion.h"

#include <memory>

#include "banks/stored_test_file.h"

namespace banks {

Conversion ConvertQuestions(BankReader& reader, BankWriter& writer, const DeviceInputText* text,
                            ConversionRules rules, const ProblemSink& problems) {
    Conversion conversion;
    while (const std::optional<BankItem> item = reader.next()) {
        // What a reader makes of the input cut short is no question of it.
        if (text && text->fault()) break;
        std::optional<Refusal> refusal = item->refusal;
        if (item->question) {
            // Numbers count written questions, so a refusal leaves no gap: when the second of
            // three is refused, the third is written as 2.
            refusal = writer.write(*item->question, conversion.written + 1);
            if (!refusal) ++conversion.written;
        }
        if (refusal) {
            if (problems) problems({item->line, *refusal});
            ++conversion.refused;
        }
    }
    // The order is the precedence of the endings: a fault outranks refusals, and finish() is
    // reached only when nothing earlier has already spoiled the output.
    if (text && text->fault()) {
        conversion.fault = text->fault();
        conversion.end = ConversionEnd::NotText;
    } else if (conversion.refused > 0 && !rules.skipUnsupported) {
        conversion.end = ConversionEnd::Refused;
    } else if (conversion.written == 0 && rules.needsQuestion) {
        conversion.end = ConversionEnd::NoQuestion;
    } else if (!writer.finish()) {
        conversion.end = ConversionEnd::WriteFailed;
    }
    return conversion;
}

Conversion ImportBank(const BankFormat& format, QIODevice& input, InputEncoding encoding,
                      QIODevice& output, bool skipUnsupported, const ProblemSink& problems) {
    DeviceInputText text(input, encoding);
    const std::unique_ptr<BankReader> reader = format.makeReader(text);
    const std::unique_ptr<BankWriter> writer = MakeTestFileWriter(output);
    return ConvertQuestions(*reader, *writer, &text, {skipUnsupported, true}, problems);
}

Conversion ExportTest(const BankFormat& format, QIODevice& input, QIODevice& output,
                      const WriterOptions& options, bool skipUnsupported,
                      const ProblemSink& problems) {
    const std::unique_ptr<BankReader> reader = MakeTestFileReader(input);
    const std::unique_ptr<BankWriter> writer = format.makeWriter(output, options);
    return ConvertQuestions(*reader, *writer, nullptr, {skipUnsupported, false}, problems);
}

}  // namespace banks
