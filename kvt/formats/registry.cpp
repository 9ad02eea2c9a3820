#include "kvt/formats/registry.h"

#include <array>

#include "kvt/formats/aiken.h"
#include "kvt/formats/csv.h"

namespace kvt {

namespace {

// One line a format.
constexpr std::array Formats{
    BankFormat{"aiken", MakeAikenReader, MakeAikenWriter},
    BankFormat{"csv", MakeCsvReader, MakeCsvWriter},
};

}  // namespace

std::span<const BankFormat> BankFormats() { return Formats; }

const BankFormat* FindBankFormat(const QString& name) {
    for (const BankFormat& format : Formats) {
        if (name == QLatin1StringView(format.name)) return &format;
    }
    return nullptr;
}

}  // namespace kvt
