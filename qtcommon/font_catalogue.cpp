#include "qtcommon/font_catalogue.h"

#include <system_error>

#if QTCOMMON_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace qtcommon {

EarlyFontCatalogue::EarlyFontCatalogue() {
#if QTCOMMON_HAVE_FONTCONFIG
    try {
        // fontconfig keeps the loaded catalogue as its current one, which the
        // toolkit's own first call then takes as it is.
        loading_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: the toolkit loads the catalogue when it needs it.
    }
#endif
}

void EarlyFontCatalogue::wait() {
    if (loading_.joinable()) loading_.join();
}

EarlyFontCatalogue::~EarlyFontCatalogue() { wait(); }

}  // namespace qtcommon
