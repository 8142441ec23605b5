#include "demodata/DemoDataGenerator.h"

namespace winnow::demodata {

bool GenerateDemoData(const std::string &, const DemoDataOptions &, std::string &errorText) {
    errorText = "not available yet";
    return false;
}

} // namespace winnow::demodata
