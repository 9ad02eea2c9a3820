// Tables that must not compile, one a case: the tests compile this file once
// for each case's macro and look for the error that names what is wrong, and
// once without, to see that the file compiles when nothing is.
#include "qtcommon/window_table.h"

namespace {

struct Session {
    void Open() {}
};

using qtcommon::layout::Control;
using qtcommon::layout::NameIn;
using Row = qtcommon::layout::MenuRow<Session>;

constexpr Control Boxes[] = {{"Box1", {0, 0, 15, 15}, ""}};

#if defined(MISSPELT_NAME)
constexpr const char* TabOrder[] = {NameIn({Boxes}, "Bx1")};
#elif defined(NULL_OPERATION)
constexpr Row Menu[] = {{"open", "Открыть", Qt::Key_F1, nullptr}};
#elif defined(NO_OPERATION)
constexpr Row Menu[] = {{"open", "Открыть", Qt::Key_F1}};
#else
constexpr const char* TabOrder[] = {NameIn({Boxes}, "Box1")};
constexpr Row Menu[] = {{"open", "Открыть", Qt::Key_F1, &Session::Open}};
#endif

}  // namespace
