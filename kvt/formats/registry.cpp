/*
 * Holds the table of bank formats and finds an entry by its name. An entry without a reader can
 * only be written, so callers must check the pointer before reading.
 */
#include "kvt/formats/registry.h"

#include <array>

#include "kvt/formats/aiken.h"
#include "kvt/formats/csv.h"
#include "kvt/formats/gift.h"
#include "kvt/formats/html.h"
#include "kvt/formats/moodle_xml.h"

namespace kvt {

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

// The match is exact, so "CSV" finds nothing and gives null. The pointer leads into the static
// table: it stays valid while the program runs and is not to be deleted.
const BankFormat* FindBankFormat(const QString& name) {
    for (const BankFormat& format : Formats) {
        if (name == QLatin1StringView(format.name)) return &format;
    }
    return nullptr;
}

}  // namespace kvt
