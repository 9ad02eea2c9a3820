// The Russian words of the banks' refusals and damage, exactly as kvt prints
// them and for any program to show: the one place where causes become texts.
#pragma once

#include <QString>

#include "banks/device_lines.h"
#include "banks/input_text.h"
#include "banks/refusal.h"

namespace banks {

// The refusal without its place.
QString RefusalText(const Refusal& refusal);

// Why a device is damaged; empty for Damage::None.
QString DamageText(Damage damage);

// Why the input ended at the fault's line: its damage, or a line that is not
// text in the encoding it was read in.
QString DecodingFaultText(const DecodingFault& fault);

}  // namespace banks
