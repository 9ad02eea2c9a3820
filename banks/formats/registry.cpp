/*
 * Keeps the formats in one constexpr table, which callers get whole as a span or search by name;
 * both functions hand out views of that static array, so these stay valid for the program's run.
 */
#include "banks/formats/registry.h"

#include <array>

#include "banks/formats/aiken.h"
#include "banks/formats/csv.h"
#include "banks/formats/gift.h"
#include "banks/formats/html.h"
#include "banks/formats/moodle_xml.h"

namespace banks {

namespace {

// One line a format.
constexpr std::array Formats{
    BankFormat{"aiken", MakeAikenReader, MakeAikenWriter},
    BankFormat{"csv", MakeCsvReader, MakeCsvWriter},
    BankFormat{"gift", MakeGiftReader, MakeGiftWriter},
    BankFormat{"html", nullptr, MakeHtmlWriter},
    BankFormat{"moodle-xml", MakeMoodleXmlReader, MakeMoodleXmlWriter},
};

}  // namespace

std::span<const BankFormat> BankFormats() { return Formats; }

const BankFormat* FindBankFormat(const QString& name) {
    for (const BankFormat& format : Formats) {
        // The comparison is case-sensitive: "gift" is found, "GIFT" is not.
        if (name == QLatin1StringView(format.name)) return &format;
    }
    return nullptr;
}

}  // namespace banks
