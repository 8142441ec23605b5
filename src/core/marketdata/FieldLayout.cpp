#include "marketdata/FieldLayout.h"

#include "marketdata/ErrorTexts.h"

namespace winnow {

bool ReadFieldLayout(int, const std::string &, int, int, FieldLayout &, std::string &errorText) {
    errorText = ErrorText::CannotFindDopFile;
    return false;
}

bool SetStandardFieldLayout(int, FieldLayout &) {
    return false;
}

} // namespace winnow
